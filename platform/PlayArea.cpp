#include "platform/PlayArea.h"

#include <algorithm>

namespace tilewick::platform {

Rect PlayArea(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float playWidth = std::min(w, h * PlayAspect);
    return {(w - playWidth) / 2.0f, 0.0f, playWidth, h};
}

}  // namespace tilewick::platform
