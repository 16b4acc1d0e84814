#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tilewick::test {

// A real release server on 127.0.0.1 and a free port for the length of a test: "version.json" and
// package files, each with the faults a release server shows in the field.
// Threads: set up from the test's thread; requests are answered on the server's threads.
class ReleaseTestServer {
public:
    enum class Fault {
        None,
        // Answers 500.
        ServerError,
        // Announces the whole length, sends half, then closes the connection.
        CloseMidway,
        // Sends nothing until the test ends.
        Stall,
        // Sends half, then waits for Resume().
        HoldHalf,
        // Redirects to itself, for ever.
        RedirectLoop,
    };

    struct Hit {
        std::string Path;
        // The "t" query parameter, "" when absent.
        std::string T;
    };

    ReleaseTestServer();
    ~ReleaseTestServer();
    ReleaseTestServer(const ReleaseTestServer&) = delete;
    ReleaseTestServer& operator=(const ReleaseTestServer&) = delete;

    // "http://127.0.0.1:<port>/".
    std::string BaseUrl() const;

    // What /version.json answers.
    void SetVersionJson(std::string body, int status = 200, Fault fault = Fault::None);
    // A package at `path` ("/tilewick-2.apk"), answered as `fault` says.
    void SetFile(std::string path, std::string bytes, Fault fault = Fault::None);
    // Lets a held answer go on.
    void Resume();

    // Every request so far, in order of arrival.
    std::vector<Hit> Hits() const;
    int CountHits(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tilewick::test
