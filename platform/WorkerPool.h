#pragma once

#include "platform/WorkerFuture.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace tilewick::platform {

// A small pool of worker threads for work that must not cost a frame (hashing a downloaded package).
// Tasks run in the order they were queued, on whichever worker is free; each returns a WorkerFuture
// that the main thread polls. Where the platform has no threads, the pool runs its tasks on the main
// thread between frames instead (MainThread): the code that queues and polls is the same either way.
// Threads: Run may be called from any thread. A task must only touch data that nothing else changes
// while it runs. The destructor drops tasks that have not started (their futures report
// std::future_error) and waits for the running ones.
class WorkerPool {
public:
    static constexpr int DefaultThreads = 2;

    // Where the tasks run: on the pool's own threads, or on the main thread in RunPending.
    enum class Mode { Threads, MainThread };

    explicit WorkerPool(int threads = DefaultThreads);
    explicit WorkerPool(Mode mode, int threads = DefaultThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <typename Task>
    WorkerFuture<std::invoke_result_t<Task>> Run(Task task) {
        using Result = std::invoke_result_t<Task>;
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        WorkerFuture<Result> future(packaged->get_future().share());
        Enqueue([packaged] { (*packaged)(); });
        return future;
    }

    Mode Where() const { return _mode; }
    // Tasks queued or running (any thread; a task that ends meanwhile may still count).
    bool Busy() const { return _unfinished.load(std::memory_order_acquire) > 0; }

    // Main thread, once between frames (Services::BeginFrame does it): in MainThread mode runs the
    // tasks queued before the call, in order (a task queued by one of them waits for the next call);
    // nothing with threads.
    void RunPending();

private:
    void Enqueue(std::function<void()> job);
    void Work();

    Mode _mode;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::atomic<int> _unfinished{0};
    std::vector<std::thread> _threads;
};

}  // namespace tilewick::platform
