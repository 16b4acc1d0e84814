#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/WebRequest.h"

namespace tilewick::web {

// The page's requests: work that runs in the browser's JavaScript (a fetch, or a build the service
// worker fetches), each a job of the page's job table (Module.tilewickJobs), seen by the game as a
// WebRequest whose view Update refreshes once per frame. The table also holds each job's time-out and
// size limit, so every kind of job ends the same way. Main thread only; requests must not outlive it.
class PageRequests {
public:
    // What becomes of a job's body.
    enum class Body {
        // Kept as the request's text.
        Text,
        // Already streamed into the request's file by the page.
        File,
        // The job's text, written into the request's file once the job has succeeded.
        TextIntoFile,
    };

    PageRequests();
    PageRequests(const PageRequests&) = delete;
    PageRequests& operator=(const PageRequests&) = delete;

    // A time-out in seconds (0 or less for none) as the job table takes it: milliseconds, 0 for none.
    static double TimeoutMilliseconds(double timeoutSeconds);

    // The request that shows job `job` of the table.
    std::unique_ptr<platform::WebRequest> Track(int job, std::string url, Body body,
                                                std::filesystem::path file = {});
    // Refreshes the view of every live request.
    void Update();
    // A request is not done yet.
    bool Pending() const;

private:
    class Request;

    std::vector<Request*> _live;
};

}  // namespace tilewick::web
