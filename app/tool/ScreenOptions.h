#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/tool/Options.h"
#include "platform/Rect.h"

namespace tilewick::tool {

// How a message names each value of a screen: the options by default, a script line's words for a
// screenshot script's resize.
struct ScreenNames {
    std::string Width = "--width";
    std::string Height = "--height";
    std::string Dpi = "--dpi";
    std::string Safe = "--safe";
};

// The screen a subcommand lays out: --width W --height H --dpi D [--safe X,Y,W,H]. Without --safe the
// safe area is the whole screen.
struct ScreenOptions {
    int32_t Width = 0;    // px, 1..MaxSide
    int32_t Height = 0;   // px, 1..MaxSide
    float Dpi = 0;        // 0..MaxDpi; 60 or less stands for "density unknown"
    platform::Rect Safe;  // px, bottom-left origin, positive size, inside the screen

    static constexpr int32_t MaxSide = 16384;  // the largest texture a renderer is asked to make
    static constexpr float MaxDpi = 100000.0f;

    // The option names above, to merge into a subcommand's set of valued options.
    static std::set<std::string> Names();
    // Throws UsageError naming the option when one is missing or malformed.
    static ScreenOptions Read(const Options& options);

    // The size checks behind Read, for a screen given as text wherever it comes from: a size with an
    // optional safe area (nothing: the whole screen) at an already checked density. Throws UsageError
    // naming the value by `names`.
    static ScreenOptions ReadSized(std::string_view width, std::string_view height,
                                   std::optional<std::string_view> safe, float dpi,
                                   const ScreenNames& names = {});
};

// A strict decimal 32-bit float (no leading '+', no trailing text, finite), read directly as a float so
// that it is the nearest float to the text.
std::optional<float> ParseFloat(std::string_view text);
// "X,Y,W,H": four such floats.
std::optional<platform::Rect> ParseRect(std::string_view text);

}  // namespace tilewick::tool
