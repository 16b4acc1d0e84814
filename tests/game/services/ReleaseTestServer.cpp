#include "tests/game/services/ReleaseTestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "tests/support/WaitUntil.h"

namespace tilewick::test {
namespace {

struct Answer {
    std::string Body;
    int Status = 200;
    ReleaseTestServer::Fault Fault = ReleaseTestServer::Fault::None;
};

}  // namespace

struct ReleaseTestServer::Impl {
    httplib::Server Server;
    int Port = 0;
    std::thread Thread;

    mutable std::mutex Mutex;
    std::condition_variable Wake;
    bool Stopping = false;
    bool Resumed = false;
    std::map<std::string, Answer> Answers;
    std::vector<Hit> Hits;

    // Waits until Resume or the end of the test; false when the test ends first (or never resumes).
    bool WaitForResume() {
        std::unique_lock lock(Mutex);
        Wake.wait_for(lock, tilewick::testing::WaitLimit, [this] { return Resumed || Stopping; });
        return Resumed && !Stopping;
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        Answer answer;
        {
            std::lock_guard lock(Mutex);
            Hits.push_back({request.path, request.has_param("t") ? request.get_param_value("t") : ""});
            const auto it = Answers.find(request.path);
            if (it == Answers.end()) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            answer = it->second;
        }
        if (answer.Fault == Fault::ServerError) {
            response.status = 500;
            response.set_content("server error", "text/plain");
            return;
        }
        if (answer.Fault == Fault::RedirectLoop) {
            response.set_redirect(request.path);
            return;
        }
        response.status = answer.Status;
        if (answer.Fault == Fault::None) {
            response.set_content(answer.Body, "application/octet-stream");
            return;
        }
        const auto body = std::make_shared<std::string>(std::move(answer.Body));
        const Fault fault = answer.Fault;
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [this, body, fault](size_t offset, size_t length, httplib::DataSink& sink) {
                const size_t half = body->size() / 2;
                if (fault == Fault::Stall) {
                    (void)WaitForResume();
                    return false;
                }
                if (fault == Fault::CloseMidway && offset >= half) return false;
                if (fault == Fault::HoldHalf && offset >= half && !WaitForResume()) return false;
                size_t now = length;
                if ((fault == Fault::CloseMidway || fault == Fault::HoldHalf) && offset < half)
                    now = std::min(length, half - offset);
                return sink.write(body->data() + offset, now);
            });
    }
};

ReleaseTestServer::ReleaseTestServer() : _impl(std::make_unique<Impl>()) {
    _impl->Server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        _impl->Handle(request, response);
    });
    _impl->Port = _impl->Server.bind_to_any_port("127.0.0.1");
    _impl->Thread = std::thread([this] { _impl->Server.listen_after_bind(); });
    if (!tilewick::testing::WaitUntil([this] { return _impl->Server.is_running(); }))
        ADD_FAILURE() << "the release test server did not start";
}

ReleaseTestServer::~ReleaseTestServer() {
    {
        std::lock_guard lock(_impl->Mutex);
        _impl->Stopping = true;
    }
    _impl->Wake.notify_all();
    _impl->Server.stop();
    _impl->Thread.join();
}

std::string ReleaseTestServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_impl->Port) + "/";
}

void ReleaseTestServer::SetVersionJson(std::string body, int status, Fault fault) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Answers["/version.json"] = Answer{std::move(body), status, fault};
}

void ReleaseTestServer::SetFile(std::string path, std::string bytes, Fault fault) {
    std::lock_guard lock(_impl->Mutex);
    _impl->Answers[std::move(path)] = Answer{std::move(bytes), 200, fault};
}

void ReleaseTestServer::Resume() {
    {
        std::lock_guard lock(_impl->Mutex);
        _impl->Resumed = true;
    }
    _impl->Wake.notify_all();
}

std::vector<ReleaseTestServer::Hit> ReleaseTestServer::Hits() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Hits;
}

int ReleaseTestServer::CountHits(const std::string& path) const {
    int count = 0;
    for (const Hit& hit : Hits()) count += hit.Path == path ? 1 : 0;
    return count;
}

}  // namespace tilewick::test
