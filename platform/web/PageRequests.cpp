#include "platform/web/PageRequests.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace tilewick::web {
namespace {

// clang-format off
// The job table. A job is a plain object that the code running it fills in: done, ok, the HTTP status,
// bytes received and expected, an error text and the body (bytes). The table ends a job that runs past
// its time-out or brings more than its limit, calls the job's abort when it ends unsuccessfully and
// its cleanup when it ends at all.
EM_JS(void, CreateJobTable, (), {
    if (Module.tilewickJobs) return;
    var jobs = {next: 1, live: {}};
    jobs.add = function(timeoutMs, maxBytes) {
        var job = {id: jobs.next++, done: false, ok: false, status: 0, received: 0, expected: 0, error: "",
                   body: null, maxBytes: maxBytes, abort: null, cleanup: null, timer: 0};
        if (timeoutMs > 0) {
            job.timer = setTimeout(function() { jobs.fail(job, 'timed out after ' + timeoutMs / 1000 + ' s'); },
                                   timeoutMs);
        }
        jobs.live[job.id] = job;
        return job;
    };
    jobs.finish = function(job, ok, error, body) {
        if (job.done) return;
        job.done = true;
        job.ok = ok;
        job.error = error || "";
        job.body = body || null;
        clearTimeout(job.timer);
        if (!ok && job.abort) {
            try { job.abort(); } catch (e) {}
        }
        if (job.cleanup) job.cleanup(ok);
    };
    jobs.fail = function(job, error) { jobs.finish(job, false, error, job.body); };
    // False once the job has ended, or ends now for bringing too much.
    jobs.progress = function(job, received, expected) {
        if (job.done) return false;
        job.received = received;
        job.expected = expected;
        if (received > job.maxBytes || expected > job.maxBytes) {
            jobs.fail(job, 'body larger than ' + job.maxBytes + ' bytes');
            return false;
        }
        return true;
    };
    Module.tilewickJobs = jobs;
});

// done, ok, status, received, expected into out[0..4]; false when the table has no such job.
EM_JS(bool, JobView, (int id, double* out), {
    var job = Module.tilewickJobs.live[id];
    if (!job) return false;
    var values = [job.done ? 1 : 0, job.ok ? 1 : 0, job.status, job.received, job.expected];
    for (var i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = values[i];
    return true;
});

EM_JS(char*, JobError, (int id), {
    return allocateUTF8(Module.tilewickJobs.live[id].error);
});

EM_JS(double, JobBodyLength, (int id), {
    var body = Module.tilewickJobs.live[id].body;
    return body ? body.length : 0;
});

EM_JS(void, JobCopyBody, (int id, char* out), {
    HEAPU8.set(Module.tilewickJobs.live[id].body, out);
});

EM_JS(void, JobAbort, (int id), {
    var job = Module.tilewickJobs.live[id];
    if (job) Module.tilewickJobs.fail(job, 'aborted');
});

EM_JS(void, JobForget, (int id), {
    delete Module.tilewickJobs.live[id];
});
// clang-format on

std::string TakeError(int job) {
    char* text = JobError(job);
    std::string error(text);
    std::free(text);
    return error;
}

std::string TakeBody(int job) {
    std::string body(static_cast<size_t>(JobBodyLength(job)), '\0');
    if (!body.empty()) JobCopyBody(job, body.data());
    return body;
}

// stdio rather than iostreams, which the page's download would pay for.
bool WriteWhole(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

class PageRequests::Request final : public platform::WebRequest {
public:
    Request(PageRequests& owner, int job, std::string url, Body body, std::filesystem::path file)
        : WebRequest(std::move(url)), _owner(owner), _job(job), _body(body), _file(std::move(file)) {}

    ~Request() override {
        if (!IsDone()) JobAbort(_job);
        JobForget(_job);
        std::erase(_owner._live, this);
    }

    void Abort() override { JobAbort(_job); }

    void Refresh() {
        if (IsDone()) return;
        double view[5] = {};
        if (!JobView(_job, view)) {
            ShowDone(false, "aborted", {});
            return;
        }
        ShowProgress(static_cast<uint64_t>(view[3]), static_cast<uint64_t>(view[4]),
                     static_cast<long>(view[2]));
        if (view[0] == 0) return;
        const bool ok = view[1] != 0;
        if (_body == Body::Text) {
            ShowDone(ok, TakeError(_job), TakeBody(_job));
            return;
        }
        if (ok && _body == Body::TextIntoFile && !WriteWhole(_file, TakeBody(_job))) {
            RemoveFile();
            ShowDone(false, "cannot write " + _file.string(), {});
            return;
        }
        if (!ok) RemoveFile();
        ShowDone(ok, TakeError(_job), {});
    }

private:
    void RemoveFile() {
        std::error_code ignored;
        std::filesystem::remove(_file, ignored);
    }

    PageRequests& _owner;
    int _job;
    Body _body;
    std::filesystem::path _file;
};

PageRequests::PageRequests() {
    CreateJobTable();
}

double PageRequests::TimeoutMilliseconds(double timeoutSeconds) {
    return timeoutSeconds > 0 ? timeoutSeconds * 1000.0 : 0.0;
}

std::unique_ptr<platform::WebRequest> PageRequests::Track(int job, std::string url, Body body,
                                                          std::filesystem::path file) {
    auto request = std::make_unique<Request>(*this, job, std::move(url), body, std::move(file));
    _live.push_back(request.get());
    return request;
}

bool PageRequests::Pending() const {
    return std::any_of(_live.begin(), _live.end(), [](const Request* r) { return !r->IsDone(); });
}

void PageRequests::Update() {
    for (Request* request : _live) request->Refresh();
}

}  // namespace tilewick::web
