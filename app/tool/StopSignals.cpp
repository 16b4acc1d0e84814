#include "app/tool/StopSignals.h"

#include <atomic>

namespace tilewick::tool {
namespace {

// The signal that came, 0 for none. Lock-free, so the handler may write it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int number) {
    received.store(number);
}

}  // namespace

StopSignals::StopSignals() {
    received.store(0);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
}

bool StopSignals::Received() const {
    return received.load() != 0;
}

void StopSignals::Deliver() {
    const int number = received.load();
    if (number == 0) return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    std::raise(number);
}

}  // namespace tilewick::tool
