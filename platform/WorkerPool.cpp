#include "platform/WorkerPool.h"

namespace tilewick::platform {

WorkerPool::WorkerPool(int threads) : WorkerPool(Mode::Threads, threads) {}

WorkerPool::WorkerPool(Mode mode, int threads) : _mode(mode) {
    if (_mode == Mode::MainThread) return;
    if (threads < 1) threads = 1;
    _threads.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        dropped.swap(_queue);
    }
    // Each unrun packaged task breaks its promise now, before the running ones are waited for.
    dropped.clear();
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void WorkerPool::Enqueue(std::function<void()> job) {
    _unfinished.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkerPool::RunPending() {
    if (_mode != Mode::MainThread) return;
    std::deque<std::function<void()>> pending;
    {
        std::lock_guard lock(_mutex);
        pending.swap(_queue);
    }
    // As on a worker, a packaged task keeps what it throws in its future.
    for (std::function<void()>& job : pending) {
        job();
        _unfinished.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        // A packaged task stores any exception in its future; nothing escapes the worker.
        job();
        _unfinished.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace tilewick::platform
