/*
 * Drives coroutines one frame at a time and checks on which frame each part of them runs, then
 * checks the pool whose tasks they can await. Routines append text stamped with the current frame
 * number to a shared list, and the tests compare it with the expected sequence. Frames advance by
 * explicit calls, not by a clock. Where threads take part, atomic flags hold tasks back and the
 * test spins until the future is ready.
 */
#include "platform/RoutineHost.h"
#include "platform/WorkerPool.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tilewick::platform {
namespace {

// A stepped host: one Step per frame, with the frame number visible to the routines.
struct SteppedHost {
    RoutineHost Host;
    int Frame = 0;
    std::vector<std::string> Events;

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so notes made during the first Step carry 1 and 0 is left
            // for what runs inside Start.
            ++Frame;
            Host.Step();
        }
    }
    void Note(const std::string& what) { Events.push_back(what + "@" + std::to_string(Frame)); }
};

// The coroutine stores the reference, not the host, so the host has to outlive it. No wait follows
// the loop, so the end note shares a frame with the last tick.
Routine Counting(SteppedHost& host, int frames) {
    host.Note("start");
    for (int i = 0; i < frames; ++i) {
        co_await Routine::NextFrame();
        host.Note("tick");
    }
    host.Note("end");
}

TEST(RoutineTest, NextFrameAdvancesExactlyOncePerStep) {
    SteppedHost host;
    host.Host.Start(Counting(host, 3));
    EXPECT_EQ(host.Events, (std::vector<std::string>{"start@0"})) << "runs at once up to its first wait";
    host.RunFrames(5);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"start@0", "tick@1", "tick@2", "tick@3", "end@3"}));
    EXPECT_EQ(host.Host.Running(), 0u);
}

Routine Inner(SteppedHost& host) {
    host.Note("inner start");
    co_await Routine::NextFrame();
    host.Note("inner end");
}

Routine Outer(SteppedHost& host) {
    host.Note("outer start");
    co_await Inner(host);
    host.Note("outer after inner");
    co_await Routine::NextFrame();
    host.Note("outer end");
}

TEST(RoutineTest, ARoutineRunInsideAnotherHandsBackInTheFrameItEnds) {
    SteppedHost host;
    host.Host.Start(Outer(host));
    // Step 1 finishes Inner and carries straight on in Outer, which then waits again, so its end
    // falls in step 2. The third step must add nothing.
    host.RunFrames(3);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"outer start@0", "inner start@0", "inner end@1",
                                                     "outer after inner@1", "outer end@2"}));
}

// The future is taken by value so that the coroutine keeps its own across the wait, even when the
// caller passes a temporary.
Routine Waiting(SteppedHost& host, WorkerFuture<int> future) {
    co_await future;
    host.Note("result " + std::to_string(future.Get()));
}

TEST(RoutineTest, AWorkerFutureIsPolledOncePerFrame) {
    WorkerPool pool;
    std::atomic<bool> release{false};
    WorkerFuture<int> future = pool.Run([&release] {
        while (!release.load()) std::this_thread::yield();
        return 42;
    });
    SteppedHost host;
    host.Host.Start(Waiting(host, future));
    host.RunFrames(3);
    // EXPECT rather than ASSERT: returning here would end the life of release while the task still
    // spins on it.
    EXPECT_TRUE(host.Events.empty());
    EXPECT_FALSE(future.IsReady());

    release = true;
    while (!future.IsReady()) std::this_thread::yield();
    EXPECT_TRUE(host.Events.empty()) << "nothing moves between frames";
    host.RunFrames(1);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"result 42@4"}));
    host.RunFrames(2);
    EXPECT_EQ(host.Events.size(), 1u);
}

TEST(RoutineTest, AReadyFutureOrConditionDoesNotWait) {
    WorkerPool pool;
    WorkerFuture<int> future = pool.Run([] { return 7; });
    while (!future.IsReady()) std::this_thread::yield();
    SteppedHost host;
    // Ready beforehand, so co_await does not suspend and the result is noted inside Start, at
    // frame 0.
    host.Host.Start(Waiting(host, future));
    EXPECT_EQ(host.Events, (std::vector<std::string>{"result 7@0"}));
}

Routine UntilFlag(SteppedHost& host, const bool& flag) {
    co_await Routine::Until([&flag] { return flag; });
    host.Note("flag");
}

TEST(RoutineTest, RoutinesAreResumedInStartOrderAndEachOnlyOnce) {
    SteppedHost host;
    bool flag = false;
    host.Host.Start(UntilFlag(host, flag));
    host.Host.Start(Counting(host, 1));
    host.RunFrames(2);
    // Set after step 2, so step 3 is the first to find it true. Counting ended in step 1, which
    // leaves one routine running.
    flag = true;
    EXPECT_EQ(host.Host.Running(), 1u);
    host.RunFrames(1);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"start@0", "tick@1", "end@1", "flag@3"}));
}

Routine Starter(SteppedHost& host) {
    co_await Routine::NextFrame();
    // Start is called from within a Step here: Counting runs to its first wait at once, noting
    // start@1, but is first resumed by the next step.
    host.Host.Start(Counting(host, 1));
}

TEST(RoutineTest, ARoutineStartedDuringAStepWaitsForTheNextStep) {
    SteppedHost host;
    host.Host.Start(Starter(host));
    host.RunFrames(1);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"start@1"}));
    host.RunFrames(1);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"start@1", "tick@2", "end@2"}));
}

Routine Throwing(SteppedHost& host) {
    co_await Routine::NextFrame();
    host.Note("throw");
    throw std::runtime_error("broken");
}

Routine CatchesInner(SteppedHost& host) {
    try {
        // An exception that ends the awaited routine is rethrown at this co_await, so an ordinary
        // try block catches it and the host sees nothing.
        co_await Throwing(host);
    } catch (const std::runtime_error& e) {
        host.Note(std::string("caught ") + e.what());
    }
}

TEST(RoutineTest, ExceptionsReachTheAwaitingRoutineOrTheHost) {
    SteppedHost host;
    host.Host.Start(CatchesInner(host));
    host.RunFrames(1);
    EXPECT_EQ(host.Events, (std::vector<std::string>{"throw@1", "caught broken@1"}));

    host.Host.Start(Throwing(host));
    host.Host.Start(Counting(host, 1));
    // The host is already at frame 1, so this is frame 2. Throwing was started first, yet Counting
    // still ends, so Step gives the other routine its turn before it lets the exception out.
    EXPECT_THROW(host.RunFrames(1), std::runtime_error);
    EXPECT_EQ(host.Host.Running(), 0u) << "the other routine had its turn and ended";
    EXPECT_EQ(host.Events.back(), "end@2");
}

TEST(RoutineTest, UnfinishedRoutinesAreDestroyedWithTheHost) {
    struct Tracker {
        int* Alive;
        explicit Tracker(int* alive) : Alive(alive) { ++*Alive; }
        ~Tracker() { --*Alive; }
    };
    int alive = 0;
    {
        RoutineHost host;
        // The lambdas capture nothing: a closure is a temporary that is gone once the call
        // expression ends, while parameters are copied into the coroutine and survive the wait.
        host.Start([](int* count) -> Routine {
            Tracker tracker(count);
            co_await [](int* inner) -> Routine {
                Tracker nested(inner);
                // Never true, so both routines are still suspended when the host goes, and
                // destroying the outer one must also destroy the nested one.
                co_await Routine::Until([] { return false; });
            }(count);
        }(&alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(WorkerPoolTest, TasksRunOnPoolThreadsAndReportResultsAndExceptions) {
    WorkerPool pool(2);
    const std::thread::id main = std::this_thread::get_id();
    WorkerFuture<std::thread::id> where = pool.Run([] { return std::this_thread::get_id(); });
    WorkerFuture<int> failing = pool.Run([]() -> int { throw std::runtime_error("task failed"); });
    WorkerFuture<void> nothing = pool.Run([] {});
    while (!where.IsReady() || !failing.IsReady() || !nothing.IsReady()) std::this_thread::yield();
    EXPECT_NE(where.Get(), main);
    EXPECT_THROW(failing.Get(), std::runtime_error);
    EXPECT_NO_THROW(nothing.Get());
    EXPECT_FALSE(WorkerFuture<int>().IsReady());
}

TEST(WorkerPoolTest, ShuttingDownDropsQueuedTasksAndBreaksTheirFutures) {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    auto pool = std::make_unique<WorkerPool>(1);
    pool->Run([&] {
        started = true;
        while (!release.load()) std::this_thread::yield();
        ++ran;
    });
    while (!started.load()) std::this_thread::yield();
    // The pool's single thread is known to be busy by now, so this task has to stay in the queue.
    // Without that wait the shutdown could drop the first task too.
    WorkerFuture<int> queued = pool->Run([&] { return ++ran; });

    // The pool is destroyed on another thread because this one must stay free to set release, even
    // if the destructor waits for the running task.
    std::thread destroyer([&pool] { pool.reset(); });
    while (!queued.IsReady()) std::this_thread::yield();  // dropped while the first task still runs
    release = true;
    destroyer.join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_THROW(queued.Get(), std::future_error);
}

TEST(WorkerPoolTest, WithoutThreadsTasksRunOnTheMainThreadBetweenFrames) {
    WorkerPool pool(WorkerPool::Mode::MainThread);
    EXPECT_EQ(pool.Where(), WorkerPool::Mode::MainThread);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    WorkerFuture<std::thread::id> where = pool.Run([&order] {
        order.push_back(1);
        return std::this_thread::get_id();
    });
    WorkerFuture<int> failing = pool.Run([]() -> int { throw std::runtime_error("task failed"); });
    WorkerFuture<int> later;
    WorkerFuture<void> queuing = pool.Run([&] {
        order.push_back(2);
        later = pool.Run([&order] {
            order.push_back(3);
            return 3;
        });
    });
    EXPECT_FALSE(where.IsReady()) << "nothing runs inside Run";

    // Runs the three tasks queued so far, in order. The exception stays in its future instead of
    // leaving this call, and the task added meanwhile is left for the next call.
    pool.RunPending();
    ASSERT_TRUE(where.IsReady() && failing.IsReady() && queuing.IsReady());
    EXPECT_EQ(where.Get(), main);
    EXPECT_THROW(failing.Get(), std::runtime_error);
    EXPECT_FALSE(later.IsReady()) << "a task queued by a task waits for the next frame";
    pool.RunPending();
    ASSERT_TRUE(later.IsReady());
    EXPECT_EQ(later.Get(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    auto dropping = std::make_unique<WorkerPool>(WorkerPool::Mode::MainThread);
    WorkerFuture<int> unrun = dropping->Run([] { return 1; });
    // The future of a task that never ran becomes ready with an error, as with threads, so a
    // routine awaiting it is not left waiting forever.
    dropping.reset();
    ASSERT_TRUE(unrun.IsReady());
    EXPECT_THROW(unrun.Get(), std::future_error);
}

TEST(RoutineTest, TheSameRoutineAwaitsAWorkerWithOrWithoutThreads) {
    for (const WorkerPool::Mode mode : {WorkerPool::Mode::Threads, WorkerPool::Mode::MainThread}) {
        WorkerPool pool(mode);
        SteppedHost host;
        host.Host.Start(Waiting(host, pool.Run([] { return 6 * 7; })));
        // The frame loop as the game runs it: pending tasks, then the routines.
        const bool resumed = tilewick::testing::WaitUntil([&host] { return !host.Events.empty(); },
                                                          [&] {
                                                              // Pending tasks run before the step, so without
                                                              // threads the first round computes 42 and resumes
                                                              // the routine in frame 1.
                                                              pool.RunPending();
                                                              host.RunFrames(1);
                                                              std::this_thread::yield();
                                                          });
        ASSERT_TRUE(resumed) << "the routine never resumed with the worker's result";
        ASSERT_EQ(host.Events.size(), 1u);
        // With threads the frame number depends on scheduling, so just the ten characters up to
        // the @ are compared.
        EXPECT_EQ(host.Events[0].substr(0, 10), "result 42@");
        if (mode == WorkerPool::Mode::MainThread) {
            EXPECT_EQ(host.Events[0], "result 42@1") << "the next frame";
        }
    }
}

}  // namespace
}  // namespace tilewick::platform
