#pragma once

#include "platform/AndroidObject.h"

#include <cstdint>
#include <string>
#include <variant>

namespace tilewick::platform {

// The Java type a bridge call returns or a field holds.
enum class AndroidType { Void, Bool, Int, Long, String, Object };

// An argument or result of a bridge call: nothing (void, or a null string or object), a boolean, a
// Java int, a Java long, a string or an object.
using AndroidValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, AndroidObjectRef>;

}  // namespace tilewick::platform
