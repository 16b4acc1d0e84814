#pragma once

// The state one CurlWebRequest shares with the CurlWebClient's worker thread. Internal to the client.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace tilewick::platform::net {

struct CurlTransfer {
    // Set before the worker sees the transfer; read-only afterwards.
    std::string Url;
    std::filesystem::path File;
    bool ToFile = false;
    long TimeoutMs = 0;
    // The most body bytes taken (of a 2xx answer for a file); a longer body ends the request.
    uint64_t MaxBytes = 0;

    // Set by the main thread, read by the worker.
    std::atomic<bool> AbortRequested{false};
    // Written by the worker, read by the main thread.
    std::atomic<uint64_t> Received{0};
    std::atomic<uint64_t> Expected{0};

    // Worker thread only.
    void* Easy = nullptr;
    std::FILE* Out = nullptr;
    std::string Body;
    uint64_t Written = 0;
    bool TooLarge = false;
    std::array<char, 256> ErrorBuffer{};

    // The outcome: written once by the worker under Mutex, read by the main thread under Mutex.
    std::mutex Mutex;
    bool Done = false;
    bool Succeeded = false;
    long Status = 0;
    std::string Error;
    std::string FinalBody;
};

}  // namespace tilewick::platform::net
