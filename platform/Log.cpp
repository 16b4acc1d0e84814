#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace tilewick::platform {

Log::Log()
    : _sink([](std::string_view message) {
          std::fprintf(stderr, "Warning: %.*s\n", static_cast<int>(message.size()), message.data());
      }) {}

Log::Log(Sink sink) : _sink(std::move(sink)) {}

void Log::Warning(std::string_view message) {
    std::lock_guard lock(_mutex);
    if (_sink) _sink(message);
}

}  // namespace tilewick::platform
