#include "platform/RoutineHost.h"
#include "platform/desktop/net/CurlWebClient.h"

#include "tests/platform/ClosedPort.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace tilewick::platform {
namespace {

using net::CurlWebClient;
using test::ClosedPort;
using tilewick::testing::TempFolder;

constexpr size_t PatternBytes = 1 << 16;
// A download limit that no test body reaches.
constexpr uint64_t AnyLength = uint64_t{1} << 40;

// The body of /big: byte i is Pattern()[i % PatternBytes].
const std::array<char, PatternBytes>& Pattern() {
    static const std::array<char, PatternBytes> pattern = [] {
        std::array<char, PatternBytes> bytes{};
        uint32_t state = 12345;
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        return bytes;
    }();
    return pattern;
}

// A real HTTP server on 127.0.0.1 and a free port, for the length of a test.
class TestServer {
public:
    TestServer() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("Hello, Tilewick", "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        // /big?bytes=N: N bytes sent in pieces straight from a fixed pattern, so the server's own
        // memory does not grow with N either.
        _server.Get("/big", [this](const httplib::Request& request, httplib::Response& response) {
            const size_t total = std::stoull(request.get_param_value("bytes"));
            response.set_content_provider(total, "application/octet-stream",
                                          [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                              const size_t start = offset % PatternBytes;
                                              const size_t now = std::min(length, PatternBytes - start);
                                              if (offset % (1 << 20) == 0) {
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                              }
                                              return !_stopping && sink.write(Pattern().data() + start, now);
                                          });
        });
        // /chunked?bytes=N: N bytes without an announced length.
        _server.Get("/chunked", [this](const httplib::Request& request, httplib::Response& response) {
            const size_t total = std::stoull(request.get_param_value("bytes"));
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, total, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                    if (sent >= total || _stopping) {
                        sink.done();
                        return true;
                    }
                    const size_t now = std::min(total - sent, size_t{4096});
                    sent += now;
                    return sink.write(Pattern().data(), now);
                });
        });
        // Announces 8192 bytes, sends half, then waits until the test ends.
        _server.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(8192, "application/octet-stream",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset >= 4096) {
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                                  return !_stopping.load() && sink.is_writable();
                                              }
                                              return sink.write(Pattern().data(), 4096);
                                          });
        });
        _server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        // Sends a little, then keeps the client waiting until the test ends.
        _server.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(size_t{1} << 30, "application/octet-stream",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset >= 4096) {
                                                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                                  return !_stopping.load() && sink.is_writable();
                                              }
                                              return sink.write(Pattern().data(), 4096);
                                          });
        });
        // Answers only when the test ends (or after 20 s).
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 2000 && !_stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        if (!tilewick::testing::WaitUntil([this] { return _server.is_running(); }))
            ADD_FAILURE() << "the test server did not start";
    }

    ~TestServer() {
        _stopping = true;
        _server.stop();
        _thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    std::atomic<bool> _stopping{false};
    int _port = 0;
    std::thread _thread;
};

// Frames of 1 ms until `done` holds, refreshing the views once per frame as the game does; false when
// it still does not after the tests' wait limit.
template <typename Done>
bool Frames(WebClient& client, Done done) {
    return tilewick::testing::WaitUntil(done, [&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.Update();
    });
}

void RunUntilDone(WebClient& client, const WebRequest& request) {
    ASSERT_TRUE(Frames(client, [&request] { return request.IsDone(); })) << "the request never ended";
}

// Peak resident memory of this process in kB (VmHWM), after resetting the peak when `reset`.
long PeakResidentKb(bool reset) {
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST(WebClientTest, GetsText) {
    TestServer server;
    CurlWebClient client;
    auto request = client.Get(server.Url("/hello"), 15.0);
    EXPECT_FALSE(request->IsDone()) << "the view changes only in Update";
    RunUntilDone(client, *request);
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), "Hello, Tilewick");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Progress(), 1.0f);
}

TEST(WebClientTest, AnEndlessTextBodyFailsInsteadOfGrowingWithoutBound) {
    TestServer server;
    CurlWebClient client;
    auto request = client.Get(server.Url("/big?bytes=" + std::to_string(16 * 1024 * 1024)), 60.0);
    RunUntilDone(client, *request);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_LE(request->Text().size(), 4u * 1024 * 1024);
    EXPECT_EQ(request->Error(), "body larger than 4194304 bytes");
}

TEST(WebClientTest, ADownloadLongerThanItsLimitFailsAndLeavesNoFile) {
    TestServer server;
    TempFolder folder;
    CurlWebClient client;
    struct Case {
        std::string What;
        std::string Path;
        uint64_t Limit;
        bool Fits;
    };
    const std::vector<Case> cases = {
        {"announced longer", "/big?bytes=100000", 1000, false},
        {"streamed longer", "/chunked?bytes=100000", 1000, false},
        {"announced exactly", "/big?bytes=1000", 1000, true},
        {"streamed exactly", "/chunked?bytes=1000", 1000, true},
        {"a byte with none allowed", "/big?bytes=1", 0, false},
        {"an empty body with none allowed", "/chunked?bytes=0", 0, true},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / "download.part";
        auto request = client.Download(server.Url(c.Path), file, 15.0, c.Limit);
        RunUntilDone(client, *request);
        EXPECT_EQ(request->Succeeded(), c.Fits) << c.What << ": " << request->Error();
        EXPECT_EQ(std::filesystem::exists(file), c.Fits) << c.What;
        if (!c.Fits) {
            EXPECT_EQ(request->Error(), "body larger than " + std::to_string(c.Limit) + " bytes") << c.What;
        }
    }
}

TEST(WebClientTest, FollowsARedirect) {
    TestServer server;
    CurlWebClient client;
    auto request = client.Get(server.Url("/moved"), 15.0);
    RunUntilDone(client, *request);
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Text(), "Hello, Tilewick");
}

TEST(WebClientTest, StreamsALargeDownloadIntoAFileWithRisingProgressInBoundedMemory) {
    TestServer server;
    TempFolder folder;
    CurlWebClient client;
    const size_t total = size_t{96} << 20;
    const std::filesystem::path file = folder / "package.apk.part";

    const long before = PeakResidentKb(true);
    ASSERT_GT(before, 0);
    auto request = client.Download(server.Url("/big?bytes=" + std::to_string(total)), file, 300.0, AnyLength);
    std::vector<float> progress;
    bool sawPartialFile = false;
    const bool done = Frames(client, [&] {
        if (progress.empty() || progress.back() != request->Progress())
            progress.push_back(request->Progress());
        std::error_code ignored;
        const auto size = std::filesystem::file_size(file, ignored);
        if (!request->IsDone() && size > 0 && size < total) sawPartialFile = true;
        return request->IsDone();
    });
    ASSERT_TRUE(done) << "the download never ended";
    const long growthKb = PeakResidentKb(false) - before;
    RecordProperty("peakGrowthKb", static_cast<int>(growthKb));

    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "") << "a file request keeps no body";
    EXPECT_TRUE(sawPartialFile) << "the body goes to the file while it arrives";
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_LT(growthKb, 24 * 1024) << "memory grew by " << growthKb << " kB for a " << (total >> 20)
                                   << " MB body";

    ASSERT_EQ(std::filesystem::file_size(file), total);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chunk(PatternBytes);
    for (size_t offset = 0; offset < total; offset += PatternBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        ASSERT_TRUE(std::equal(chunk.begin(), chunk.end(), Pattern().begin())) << "at byte " << offset;
    }
}

TEST(WebClientTest, FailuresFailAndLeaveNoFile) {
    TestServer server;
    TempFolder folder;
    CurlWebClient client;
    const ClosedPort closed;
    struct Case {
        std::string What;
        std::string Url;
        double Timeout;
        long Status;
        // How the error begins: the cause, not a status the failure happened to leave behind.
        std::string Cause;
    };
    const std::vector<Case> cases = {
        {"404", server.Url("/missing"), 15.0, 404, "HTTP status 404"},
        {"refused", "http://127.0.0.1:" + std::to_string(closed.Port()) + "/x", 15.0, 0,
         "connection refused"},
        {"time-out", server.Url("/slow"), 0.3, 0, "timed out after 0.3 s"},
        {"time-out inside the body", server.Url("/trickle"), 0.3, 200, "timed out after 0.3 s"},
        {"redirect loop", server.Url("/loop"), 15.0, 302, "too many redirects (more than 5)"},
        {"not a URL", "::no url::", 15.0, 0, ""},
        {"another scheme", "file:///etc/hostname", 15.0, 0, ""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / "download.part";
        auto download = client.Download(c.Url, file, c.Timeout, AnyLength);
        auto text = client.Get(c.Url, c.Timeout);
        RunUntilDone(client, *download);
        RunUntilDone(client, *text);
        for (const WebRequest* request : {download.get(), text.get()}) {
            EXPECT_FALSE(request->Succeeded()) << c.What;
            EXPECT_EQ(request->StatusCode(), c.Status) << c.What;
            EXPECT_NE(request->Error(), "") << c.What;
            EXPECT_EQ(request->Error().rfind(c.Cause, 0), 0u) << c.What << ": " << request->Error();
        }
        EXPECT_FALSE(std::filesystem::exists(file)) << c.What;
    }
}

TEST(WebClientTest, ErrorPageIsKeptAsTextButNeverAsTheFile) {
    TestServer server;
    CurlWebClient client;
    auto request = client.Get(server.Url("/missing"), 15.0);
    RunUntilDone(client, *request);
    EXPECT_EQ(request->Text(), "not here");
}

TEST(WebClientTest, AnAbortRemovesTheFile) {
    TestServer server;
    TempFolder folder;
    CurlWebClient client;
    const std::filesystem::path file = folder / "download.part";
    auto request = client.Download(server.Url("/endless"), file, 300.0, AnyLength);
    ASSERT_TRUE(Frames(client, [&request] { return request->BytesReceived() > 0; }));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(request->Progress(), 0.0f);
    EXPECT_LT(request->Progress(), 1.0f);
    request->Abort();
    RunUntilDone(client, *request);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(WebClientTest, ARequestReleasedWhileRunningRemovesItsFile) {
    TestServer server;
    TempFolder folder;
    const std::filesystem::path file = folder / "download.part";
    {
        CurlWebClient client;
        auto request = client.Download(server.Url("/endless"), file, 300.0, AnyLength);
        ASSERT_TRUE(Frames(client, [&request] { return request->BytesReceived() > 0; }));
        request.reset();
    }  // the client's worker has ended every transfer
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(WebClientTest, ARoutineAwaitingARequestResumesInTheFirstFrameItIsDone) {
    TestServer server;
    CurlWebClient client;
    RoutineHost host;
    const WebRequest* seen = nullptr;
    int resumedInFrame = -1;
    int frame = 0;
    host.Start([](WebClient& web, const std::string url, const WebRequest*& seen, int& resumed,
                  const int& frame) -> Routine {
        auto request = web.Get(url, 15.0);
        seen = request.get();
        co_await *request;
        resumed = frame;
    }(client, server.Url("/hello"), seen, resumedInFrame, frame));
    ASSERT_NE(seen, nullptr);
    int doneInFrame = -1;
    while (resumedInFrame < 0 && frame < 100000) {
        ++frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.Update();
        if (doneInFrame < 0 && resumedInFrame < 0 && seen->IsDone()) doneInFrame = frame;
        host.Step();
    }
    EXPECT_GT(doneInFrame, 0);
    EXPECT_EQ(resumedInFrame, doneInFrame);
}

}  // namespace
}  // namespace tilewick::platform
