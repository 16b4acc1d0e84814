#pragma once

#include "platform/NetworkReachability.h"

namespace tilewick::platform {

// Answers how the device reaches the network now. The desktop's answer from the machine's network
// interfaces lives in platform/net/InterfaceReachability (linked into the tool and the tests); a fixed
// answer serves a build that makes no requests, the tests and the tool's stand-in for a phone.
// Threads: any thread.
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability Current() const = 0;
};

// Always the same answer.
class FixedReachability final : public Reachability {
public:
    explicit FixedReachability(NetworkReachability answer) : _answer(answer) {}
    NetworkReachability Current() const override { return _answer; }

private:
    NetworkReachability _answer;
};

}  // namespace tilewick::platform
