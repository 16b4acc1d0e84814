#pragma once

#include <chrono>
#include <future>
#include <utility>

namespace tilewick::platform {

// The result of a task run on the WorkerPool. The main thread polls IsReady (once per frame) and only
// then reads Get; it never waits. Copies share the one result.
// Threads: a future may be polled and read from any one thread; the task writes its result on a pool
// thread before IsReady turns true.
template <typename T>
class WorkerFuture {
public:
    WorkerFuture() = default;
    explicit WorkerFuture(std::shared_future<T> future) : _future(std::move(future)) {}

    // True once the task has finished (returned or thrown), or when the task was dropped unrun
    // because the pool shut down. Never blocks.
    bool IsReady() const {
        return _future.valid() && _future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // The task's result; rethrows what the task threw (std::future_error when it was dropped).
    // Only after IsReady() is true.
    decltype(auto) Get() const { return _future.get(); }

private:
    std::shared_future<T> _future;
};

}  // namespace tilewick::platform
