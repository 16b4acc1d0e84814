#include "platform/desktop/net/CurlWebClient.h"

#include "platform/desktop/net/CurlTransfer.h"
#include "platform/desktop/net/CurlWebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace tilewick::platform::net {

static_assert(CURL_ERROR_SIZE <= 256, "CurlTransfer::ErrorBuffer is too small");

namespace {

using Transfer = CurlTransfer;

constexpr long MaxRedirects = 5;
constexpr int PollMs = 1000;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->AbortRequested.load()) return 0;
    if (transfer->ToFile) {
        // An error page is not the file asked for: it is read and dropped, and the request fails.
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(transfer->Easy), CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status > 299) return bytes;
    }
    // Returning less than given ends the transfer as failed. MaxBytes is a hard cap: with 0, no byte fits.
    if (bytes > transfer->MaxBytes - transfer->Written) {
        transfer->TooLarge = true;
        return 0;
    }
    transfer->Written += bytes;
    if (!transfer->ToFile) {
        transfer->Body.append(data, bytes);
        return bytes;
    }
    return std::fwrite(data, 1, bytes, transfer->Out) == bytes ? bytes : 0;
}

std::string Seconds(long milliseconds) {
    const long tenths = (milliseconds + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// Why libcurl ended a transfer, cause first, libcurl's own detail after it.
std::string TransferFailure(CURL* easy, CURLcode result, const Transfer& transfer) {
    if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return "body larger than " + std::to_string(transfer.MaxBytes) + " bytes";
    const std::string detail =
        transfer.ErrorBuffer[0] != '\0' ? transfer.ErrorBuffer.data() : curl_easy_strerror(result);
    long osError = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
            return (transfer.TimeoutMs > 0 ? "timed out after " + Seconds(transfer.TimeoutMs) : "timed out") +
                   " (" + detail + ")";
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects (more than " + std::to_string(MaxRedirects) + ")";
        case CURLE_COULDNT_CONNECT:
            return std::string(osError == ECONNREFUSED ? "connection refused" : "cannot connect") + " (" +
                   detail + ")";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "host not found (" + detail + ")";
        default:
            return detail;
    }
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->Expected.store(total > 0 ? static_cast<uint64_t>(total) : 0u);
    transfer->Received.store(now > 0 ? static_cast<uint64_t>(now) : 0u);
    return transfer->AbortRequested.load() ? 1 : 0;
}

}  // namespace

struct CurlWebClient::Worker {
    CURLM* Multi = nullptr;
    std::thread Thread;

    std::mutex Mutex;
    std::vector<std::shared_ptr<Transfer>> Incoming;  // under Mutex
    bool Stopping = false;                            // under Mutex

    std::map<CURL*, std::shared_ptr<Transfer>> Active;  // worker thread only

    void Run();
    void Begin(const std::shared_ptr<Transfer>& transfer);
    void Finish(CURL* easy, CURLcode result);
    static void Publish(Transfer& transfer, bool succeeded, long status, std::string error);
};

void CurlWebClient::Worker::Publish(Transfer& transfer, bool succeeded, long status, std::string error) {
    if (!succeeded && transfer.ToFile) {
        std::error_code ignored;
        std::filesystem::remove(transfer.File, ignored);
    }
    std::lock_guard lock(transfer.Mutex);
    transfer.Done = true;
    transfer.Succeeded = succeeded;
    transfer.Status = status;
    transfer.Error = std::move(error);
    transfer.FinalBody = std::move(transfer.Body);
}

void CurlWebClient::Worker::Begin(const std::shared_ptr<Transfer>& transfer) {
    if (transfer->AbortRequested.load()) {
        Publish(*transfer, false, 0, "aborted");
        return;
    }
    if (transfer->ToFile) {
        transfer->Out = std::fopen(transfer->File.c_str(), "wb");
        if (transfer->Out == nullptr) {
            Publish(*transfer, false, 0, "cannot write " + transfer->File.string());
            return;
        }
    }
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        if (transfer->Out != nullptr) std::fclose(transfer->Out);
        transfer->Out = nullptr;
        Publish(*transfer, false, 0, "cannot create a transfer");
        return;
    }
    transfer->Easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->Url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never follows a redirect to plain http.
    const bool secure = transfer->Url.rfind("https://", 0) == 0;
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->TimeoutMs);
    // A body announced longer than allowed is refused before any of it arrives. libcurl takes a limit of
    // 0 as none at all, so a MaxBytes of 0 is left to OnBody, which refuses the first byte.
    if (transfer->MaxBytes > 0) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min<uint64_t>(transfer->MaxBytes, INT64_MAX)));
    }
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tilewick/" TILEWICK_VERSION_NAME);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer.data());
    if (curl_multi_add_handle(Multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        transfer->Easy = nullptr;
        if (transfer->Out != nullptr) std::fclose(transfer->Out);
        transfer->Out = nullptr;
        Publish(*transfer, false, 0, "cannot start the transfer");
        return;
    }
    Active.emplace(easy, transfer);
}

void CurlWebClient::Worker::Finish(CURL* easy, CURLcode result) {
    const auto it = Active.find(easy);
    if (it == Active.end()) return;
    const std::shared_ptr<Transfer> transfer = it->second;
    Active.erase(it);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (transfer->AbortRequested.load()) {
        error = "aborted";
    } else if (result != CURLE_OK) {
        error = TransferFailure(easy, result, *transfer);
    }
    curl_multi_remove_handle(Multi, easy);
    curl_easy_cleanup(easy);
    transfer->Easy = nullptr;

    bool written = true;
    if (transfer->Out != nullptr) {
        written = std::fclose(transfer->Out) == 0;
        transfer->Out = nullptr;
    }
    if (error.empty() && (status < 200 || status > 299)) {
        error = "HTTP status " + std::to_string(status);
    } else if (error.empty() && !written) {
        error = "cannot write " + transfer->File.string();
    }
    const bool succeeded = error.empty();
    Publish(*transfer, succeeded, status, std::move(error));
}

void CurlWebClient::Worker::Run() {
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(Mutex);
            if (Stopping) break;
            incoming.swap(Incoming);
        }
        for (const auto& transfer : incoming) Begin(transfer);

        std::vector<CURL*> aborted;
        for (const auto& [easy, transfer] : Active) {
            if (transfer->AbortRequested.load()) aborted.push_back(easy);
        }
        for (CURL* easy : aborted) Finish(easy, CURLE_ABORTED_BY_CALLBACK);

        int running = 0;
        curl_multi_perform(Multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi, &left)) {
            if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
        }
        curl_multi_poll(Multi, nullptr, 0, PollMs, nullptr);
    }
    // Shutting down: whatever still runs ends as aborted, so no partial file stays behind.
    std::vector<std::shared_ptr<Transfer>> incoming;
    {
        std::lock_guard lock(Mutex);
        incoming.swap(Incoming);
    }
    for (const auto& transfer : incoming) Publish(*transfer, false, 0, "aborted");
    while (!Active.empty()) {
        Active.begin()->second->AbortRequested.store(true);
        Finish(Active.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    }
}

CurlWebClient::CurlWebClient() : _worker(std::make_unique<Worker>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _worker->Multi = curl_multi_init();
    _worker->Thread = std::thread([worker = _worker.get()] { worker->Run(); });
}

CurlWebClient::~CurlWebClient() {
    {
        std::lock_guard lock(_worker->Mutex);
        _worker->Stopping = true;
    }
    Wake();
    _worker->Thread.join();
    curl_multi_cleanup(_worker->Multi);
    // Requests still held by the game must not outlive the client; any left see it gone.
    for (CurlWebRequest* request : _live) request->_client = nullptr;
}

std::unique_ptr<WebRequest> CurlWebClient::Get(const std::string& url, double timeoutSeconds) {
    return Start(url, {}, false, timeoutSeconds, MaxTextBytes);
}

std::unique_ptr<WebRequest> CurlWebClient::Download(const std::string& url, const std::filesystem::path& file,
                                                    double timeoutSeconds, uint64_t maxBytes) {
    return Start(url, file, true, timeoutSeconds, maxBytes);
}

std::unique_ptr<WebRequest> CurlWebClient::Start(const std::string& url, std::filesystem::path file,
                                                 bool toFile, double timeoutSeconds, uint64_t maxBytes) {
    auto transfer = std::make_shared<Transfer>();
    transfer->Url = url;
    transfer->File = std::move(file);
    transfer->ToFile = toFile;
    transfer->MaxBytes = maxBytes;
    transfer->TimeoutMs = timeoutSeconds > 0.0 && std::isfinite(timeoutSeconds)
                              ? std::max(1L, static_cast<long>(std::min(timeoutSeconds * 1000.0, 2.0e9)))
                              : 0L;
    {
        std::lock_guard lock(_worker->Mutex);
        _worker->Incoming.push_back(transfer);
    }
    Wake();
    auto request = std::make_unique<CurlWebRequest>(this, std::move(transfer), url);
    _live.push_back(request.get());
    return request;
}

void CurlWebClient::Update() {
    for (CurlWebRequest* request : _live) request->Refresh();
}

bool CurlWebClient::Pending() const {
    return std::any_of(_live.begin(), _live.end(), [](const CurlWebRequest* r) { return !r->IsDone(); });
}

void CurlWebClient::Forget(CurlWebRequest* request) {
    std::erase(_live, request);
}

void CurlWebClient::Wake() {
    curl_multi_wakeup(_worker->Multi);
}

}  // namespace tilewick::platform::net
