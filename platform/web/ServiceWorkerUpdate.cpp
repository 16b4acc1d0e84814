#include "platform/web/ServiceWorkerUpdate.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/JsonReader.h"
#include "platform/PhoneError.h"

namespace tilewick::web {
namespace {

// clang-format off
EM_JS(bool, UpdatesSupported, (), {
    return !!(window.tilewickUpdate && window.tilewickUpdate.supported);
});

EM_JS(void, StartUpdates, (), {
    if (window.tilewickUpdate) window.tilewickUpdate.start();
});

EM_JS(char*, PageFolder, (), {
    return allocateUTF8(window.tilewickUpdate ? window.tilewickUpdate.baseUrl() : "");
});

// A job of the page's job table (PageRequests) that ends with the index of the build of `versionCode`
// once the service worker holds it, its progress the bytes of the build's files fetched.
EM_JS(int, StartBuildFetch, (int versionCode, double timeoutMs, double maxBytes), {
    var jobs = Module.tilewickJobs;
    var job = jobs.add(timeoutMs, maxBytes);
    if (!window.tilewickUpdate) {
        jobs.fail(job, 'this page cannot update itself');
        return job.id;
    }
    window.tilewickUpdate.fetchBuild(versionCode, function(done, total) { jobs.progress(job, done, total); })
        .then(function(index) { jobs.finish(job, true, "", new TextEncoder().encode(index)); },
              function(error) { jobs.fail(job, error.message); });
    return job.id;
});

EM_JS(void, TakeOver, (int versionCode), {
    window.tilewickUpdate.takeOver(versionCode);
});

EM_JS(char*, InstallStatus, (), {
    var status = window.tilewickUpdate ? window.tilewickUpdate.installStatus() : null;
    return status === null ? 0 : allocateUTF8(status);
});
// clang-format on

// The whole file, or "" when it cannot be read (stdio: iostreams would cost the page's download).
std::string ReadWhole(const std::string& path) {
    std::string text;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, got);
    std::fclose(in);
    return text;
}

std::string Take(char* text) {
    std::string copy(text != nullptr ? text : "");
    std::free(text);
    return copy;
}

}  // namespace

ServiceWorkerUpdate::ServiceWorkerUpdate(std::shared_ptr<PageRequests> requests)
    : _requests(std::move(requests)) {
    StartUpdates();
}

bool ServiceWorkerUpdate::Supported() const {
    return UpdatesSupported();
}

void ServiceWorkerUpdate::Install(const std::string& packagePath) {
    if (!Supported()) throw platform::PhoneError("this page cannot update itself");
    int32_t versionCode = 0;
    if (!platform::JsonReader(ReadWhole(packagePath)).Read("versionCode", versionCode))
        throw platform::PhoneError("the build's index names no version (" + packagePath + ")");
    TakeOver(versionCode);
}

std::optional<std::string> ServiceWorkerUpdate::Status() {
    char* status = InstallStatus();
    if (status == nullptr) return std::nullopt;
    return Take(status);
}

std::optional<std::string> ServiceWorkerUpdate::ReleaseBaseUrl() const {
    std::string folder = Take(PageFolder());
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::unique_ptr<platform::WebRequest> ServiceWorkerUpdate::Fetch(const std::string& url,
                                                                 const std::filesystem::path& file,
                                                                 double timeoutSeconds, uint64_t maxBytes,
                                                                 int32_t versionCode) {
    const int job = StartBuildFetch(versionCode, PageRequests::TimeoutMilliseconds(timeoutSeconds),
                                    static_cast<double>(maxBytes));
    return _requests->Track(job, url, PageRequests::Body::TextIntoFile, file);
}

}  // namespace tilewick::web
