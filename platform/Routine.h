#pragma once

#include "platform/WorkerFuture.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace tilewick::platform {

class WebRequest;

// Work that spans frames, written as a C++20 coroutine returning Routine and run by a RoutineHost,
// which resumes it at most once per frame. Inside a routine:
//     co_await Routine::NextFrame();      // continue in the next frame
//     co_await request;                    // a WebRequest: continue in the first frame it is done
//     co_await future;                     // a WorkerFuture: continue in the first frame it is ready
//     co_await Routine::Until(condition);  // continue in the first frame the condition holds
//     co_await Other();                    // run another routine inside this one, to its end
// An awaited request, future or condition that already holds does not suspend. An awaited routine
// starts at once and hands back to its caller in the same frame it ends.
// Threads: main thread only. A routine must not outlive what it refers to: the host destroys
// unfinished routines when it goes.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle self) noexcept {
                    // The caller forgets this routine before it continues: its frame goes with the
                    // awaiting expression.
                    const Handle parent = self.promise().Parent;
                    if (!parent) return std::noop_coroutine();
                    parent.promise().Child = nullptr;
                    return parent;
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { Exception = std::current_exception(); }

        // What the routine waits for; empty means "the next frame".
        std::function<bool()> Ready;
        // The routine this one is running inside itself, if any.
        Handle Child;
        // The routine that runs this one inside itself, if any.
        Handle Parent;
        std::exception_ptr Exception;
    };

    // Continue in the next frame.
    struct NextFrame {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle routine) const noexcept { routine.promise().Ready = nullptr; }
        void await_resume() const noexcept {}
    };

    // Continue in the first frame in which `condition` holds (at once if it holds now). The condition
    // is checked once per frame, on the main thread.
    class Until {
    public:
        explicit Until(std::function<bool()> condition) : _condition(std::move(condition)) {}
        bool await_ready() const { return _condition(); }
        void await_suspend(Handle routine) { routine.promise().Ready = std::move(_condition); }
        void await_resume() const noexcept {}

    private:
        std::function<bool()> _condition;
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }

    // Runs `this` inside the awaiting routine (see above); rethrows what it threw.
    auto operator co_await() && {
        struct Awaiter {
            Routine Inner;
            bool await_ready() const noexcept { return Inner.Done(); }
            std::coroutine_handle<> await_suspend(Handle outer) noexcept {
                outer.promise().Child = Inner._handle;
                Inner._handle.promise().Parent = outer;
                return Inner._handle;
            }
            void await_resume() {
                if (Inner._handle) {
                    if (auto exception = Inner._handle.promise().Exception) std::rethrow_exception(exception);
                }
            }
        };
        return Awaiter{std::move(*this)};
    }

private:
    friend class RoutineHost;
    explicit Routine(Handle handle) : _handle(handle) {}

    Handle _handle;
};

// A request is awaited until it is done (completed, failed or aborted).
Routine::Until operator co_await(const WebRequest& request);

// A worker's result is awaited until it is ready.
template <typename T>
Routine::Until operator co_await(const WorkerFuture<T>& future) {
    return Routine::Until([future] { return future.IsReady(); });
}

}  // namespace tilewick::platform
