#pragma once

#include <memory>

namespace tilewick::platform {

// A handle to a Java object or class reached through the AndroidBridge. Dropping the last reference
// releases it. Made only by a bridge.
class AndroidObject {
public:
    virtual ~AndroidObject() = default;
};

using AndroidObjectRef = std::shared_ptr<AndroidObject>;

}  // namespace tilewick::platform
