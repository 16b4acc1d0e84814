#pragma once

#include <memory>

#include "platform/PackageInstaller.h"
#include "platform/PackageSource.h"
#include "platform/web/PageRequests.h"

namespace tilewick::web {

// The page's updates through its service worker (app/web/site/update.js and sw.js). The release server
// is the page's own folder. A release's "package" is its build's index (build.json): fetching it asks
// the browser to look for a new worker, which fetches and checks every file of the build into its own
// cache, and once a worker of that version holds them, writes its index into the file, so the
// updater's own digest check holds the whole build against the release record. Installing lets that
// worker take over the page, which then reloads into the new build; until then nothing of it reaches
// the page. Supported where the browser has service workers and the page is a secure context.
// Main thread only.
class ServiceWorkerUpdate final : public platform::PackageInstaller, public platform::PackageSource {
public:
    // Registers the worker. `requests` refreshes the fetches' views (the page's web client's).
    explicit ServiceWorkerUpdate(std::shared_ptr<PageRequests> requests);

    bool Supported() const override;
    // A page needs no permission to update itself.
    bool CanInstall() override { return true; }
    // `packagePath`: the fetched index. Throws PhoneError when it names no version or the page has no
    // service worker.
    void Install(const std::string& packagePath) override;
    void OpenInstallSettings() override {}
    std::optional<std::string> Status() override;

    std::optional<std::string> ReleaseBaseUrl() const override;
    // `url` names the index on the server; the worker fetches it and the files it lists itself.
    std::unique_ptr<platform::WebRequest> Fetch(const std::string& url, const std::filesystem::path& file,
                                                double timeoutSeconds, uint64_t maxBytes,
                                                int32_t versionCode) override;

private:
    std::shared_ptr<PageRequests> _requests;
};

}  // namespace tilewick::web
