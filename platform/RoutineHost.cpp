#include "platform/RoutineHost.h"

#include <algorithm>

namespace tilewick::platform {

RoutineHost::~RoutineHost() = default;

void RoutineHost::Start(Routine routine) {
    if (routine.Done()) return;
    routine._handle.resume();
    if (routine._handle.done()) {
        if (auto exception = routine._handle.promise().Exception) std::rethrow_exception(exception);
        return;
    }
    _routines.push_back(std::move(routine));
}

void RoutineHost::Advance(Routine& routine) {
    Routine::Handle innermost = routine._handle;
    while (innermost.promise().Child) innermost = innermost.promise().Child;
    auto& promise = innermost.promise();
    if (promise.Ready && !promise.Ready()) return;
    promise.Ready = nullptr;
    innermost.resume();
}

void RoutineHost::Step() {
    std::exception_ptr first;
    // Indices, not iterators: a routine may start others (appended) while it runs.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        Advance(_routines[i]);
        if (_routines[i]._handle.done()) {
            if (auto exception = _routines[i]._handle.promise().Exception; exception && !first)
                first = exception;
        }
    }
    std::erase_if(_routines, [](const Routine& routine) { return routine.Done(); });
    if (first) std::rethrow_exception(first);
}

}  // namespace tilewick::platform
