#pragma once

#include <stdexcept>
#include <string>

namespace tilewick::platform {

// Any failure of a bridge call: no bridge, a missing class or member, a Java exception. what() is
// the message the game logs.
class AndroidError : public std::runtime_error {
public:
    explicit AndroidError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tilewick::platform
