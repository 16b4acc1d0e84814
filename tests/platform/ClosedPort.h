#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tilewick::platform::test {

// A port on 127.0.0.1 that nothing listens on, for the object's lifetime: a connection to it is
// refused. The port stays bound (without listening) until the object goes, so that no other program
// started meanwhile, a test server of a parallel test among them, can be handed it and answer.
class ClosedPort {
public:
    ClosedPort() : _fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        socklen_t length = sizeof address;
        if (getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            _port = ntohs(address.sin_port);
    }
    ~ClosedPort() {
        if (_fd >= 0) close(_fd);
    }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int Port() const { return _port; }

private:
    int _fd;
    int _port = 0;
};

}  // namespace tilewick::platform::test
