#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

namespace tilewick::testing {

// Child processes that a test started and keeps an eye on while it works alongside them.
// Children still running when it goes (a test that gave up waiting on them) are killed and reaped.
class RunningChildren {
public:
    RunningChildren() = default;
    RunningChildren(const RunningChildren&) = delete;
    RunningChildren& operator=(const RunningChildren&) = delete;
    ~RunningChildren() {
        for (const Child& child : _children) {
            if (child.Status != NotExited) continue;
            kill(child.Pid, SIGKILL);
            waitpid(child.Pid, nullptr, 0);
        }
    }

    void Add(pid_t pid) { _children.push_back({pid, NotExited}); }

    // True while any child has not exited; reaps the ones that have, without waiting.
    bool AnyRunning() {
        bool any = false;
        for (Child& child : _children) {
            if (child.Status != NotExited) continue;
            int status = 0;
            if (waitpid(child.Pid, &status, WNOHANG) == 0) {
                any = true;
            } else {
                child.Status = status;
            }
        }
        return any;
    }

    // True when every child has exited normally with status 0.
    bool AllSucceeded() const {
        return std::all_of(_children.begin(), _children.end(), [](const Child& child) {
            return child.Status != NotExited && WIFEXITED(child.Status) && WEXITSTATUS(child.Status) == 0;
        });
    }

private:
    static constexpr int NotExited = -1;
    struct Child {
        pid_t Pid;
        int Status;
    };
    std::vector<Child> _children;
};

}  // namespace tilewick::testing
