#include "platform/web/PageLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/PlayArea.h"

namespace tilewick::web {
namespace {

constexpr double ReferenceDpi = 160.0;
// The widest safe area a phone screen has: portrait 9 : 16.
constexpr float PhoneWidthPerHeight = 9.0f / 16.0f;
// What the desktop reports: the platform cannot say how large a pixel is.
constexpr float UnknownDpi = 0.0f;

int WholePixels(float length) {
    return static_cast<int>(std::lrint(length));
}

}  // namespace

PageScreen PageScreenOf(int pixelWidth, int pixelHeight, const PageInsets& insets, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const auto w = static_cast<float>(std::max(pixelWidth, 0));
    const auto h = static_cast<float>(std::max(pixelHeight, 0));
    const auto px = [ratio](double css) { return static_cast<float>(std::max(css, 0.0) * ratio); };
    platform::Rect safe{px(insets.Left), px(insets.Bottom), w - px(insets.Left) - px(insets.Right),
                        h - px(insets.Top) - px(insets.Bottom)};
    if (safe.Width <= 0 || safe.Height <= 0) safe = {0, 0, w, h};
    if (safe.Width <= safe.Height * PhoneWidthPerHeight)
        return {safe, static_cast<float>(ReferenceDpi * ratio)};
    const platform::Rect play = platform::PlayArea(WholePixels(safe.Width), WholePixels(safe.Height));
    return {{safe.X + play.X, safe.Y + play.Y, play.Width, play.Height}, UnknownDpi};
}

}  // namespace tilewick::web
