#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tilewick::testing {

// A private X server (Xvfb, installed by scripts/deps.sh) for a test that needs a real window system:
// started on a free display number with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"), stopped with
// the object. Display() is empty when it could not start. The server never resets: by default Xvfb
// resets when its last client leaves and refuses connections meanwhile, so a test that runs one program
// after another could see the next one fail to open its display on a busy machine.
class XvfbServer {
public:
    explicit XvfbServer(const std::string& screen = "1280x800x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took, then a newline, once it accepts clients.
        std::string number;
        char c = 0;
        while (_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~XvfbServer() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return _display; }
    pid_t Pid() const { return _pid; }

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace tilewick::testing
