#pragma once

#include <stdexcept>
#include <string>

namespace tilewick::platform {

// Why a phone service could not do what it was asked. Off the phone every service answers with
// UnsupportedMessage; on a phone the message names what failed.
class PhoneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answer of every phone service on a platform that has none (the desktop).
inline constexpr const char* UnsupportedMessage = "Android bridge unavailable";

}  // namespace tilewick::platform
