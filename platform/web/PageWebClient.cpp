#include "platform/web/PageWebClient.h"

#include <emscripten.h>

#include <utility>

namespace tilewick::web {
namespace {

// clang-format off
// Starts a fetch as a job of the page's job table (PageRequests) and returns its number. With a file,
// the body goes into it as it arrives (an error status ends the job at once); without, the body is kept
// as the job's bytes, for an error status too. The lines end in semicolons: the code arrives here as
// one line.
EM_JS(int, StartFetch, (const char* address, double timeoutMs, double maxBytes, const char* file), {
    var jobs = Module.tilewickJobs;
    var job = jobs.add(timeoutMs, maxBytes);
    var path = file ? UTF8ToString(file) : null;
    var controller = new AbortController();
    job.abort = function() { controller.abort(); };
    var stream = null;
    if (path) {
        try {
            stream = FS.open(path, 'w');
        } catch (e) {
            jobs.fail(job, 'cannot write ' + path);
            return job.id;
        }
        job.cleanup = function(ok) {
            try { FS.close(stream); } catch (e) {}
            if (!ok) {
                try { FS.unlink(path); } catch (e) {}
            }
        };
    }
    var parts = [];
    var joined = function() {
        var bytes = new Uint8Array(job.received);
        var at = 0;
        parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
        return bytes;
    };
    var end = function(response) {
        if (response.ok) jobs.finish(job, true, "", joined());
        else jobs.finish(job, false, 'HTTP status ' + response.status, joined());
    };
    fetch(UTF8ToString(address), {cache: 'no-store', signal: controller.signal}).then(function(response) {
        job.status = response.status;
        if (stream && !response.ok) {
            jobs.fail(job, 'HTTP status ' + response.status);
            return;
        }
        var expected = Number(response.headers.get('Content-Length')) || 0;
        if (!jobs.progress(job, 0, expected)) return;
        if (!response.body) {
            end(response);
            return;
        }
        var reader = response.body.getReader();
        var pump = function() {
            return reader.read().then(function(part) {
                if (job.done) return;
                if (part.done) {
                    end(response);
                    return;
                }
                if (!jobs.progress(job, job.received + part.value.length, expected)) return;
                if (stream) {
                    try {
                        FS.write(stream, part.value, 0, part.value.length);
                    } catch (e) {
                        jobs.fail(job, 'cannot write ' + path);
                        return;
                    }
                } else {
                    parts.push(part.value);
                }
                return pump();
            });
        };
        return pump();
    }).catch(function(error) {
        jobs.fail(job, 'connection failed' + (error && error.message ? ': ' + error.message : ""));
    });
    return job.id;
});
// clang-format on

}  // namespace

PageWebClient::PageWebClient(std::shared_ptr<PageRequests> requests) : _requests(std::move(requests)) {}

std::unique_ptr<platform::WebRequest> PageWebClient::Get(const std::string& url, double timeoutSeconds) {
    const int job = StartFetch(url.c_str(), PageRequests::TimeoutMilliseconds(timeoutSeconds),
                               static_cast<double>(MaxTextBytes), nullptr);
    return _requests->Track(job, url, PageRequests::Body::Text);
}

std::unique_ptr<platform::WebRequest> PageWebClient::Download(const std::string& url,
                                                              const std::filesystem::path& file,
                                                              double timeoutSeconds, uint64_t maxBytes) {
    const int job = StartFetch(url.c_str(), PageRequests::TimeoutMilliseconds(timeoutSeconds),
                               static_cast<double>(maxBytes), file.c_str());
    return _requests->Track(job, url, PageRequests::Body::File, file);
}

bool PageWebClient::Pending() const {
    return _requests->Pending();
}

void PageWebClient::Update() {
    _requests->Update();
}

}  // namespace tilewick::web
