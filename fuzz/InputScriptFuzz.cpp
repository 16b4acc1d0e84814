// The screenshot input-script reader on any script, at an unknown and at a known density.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/tool/Command.h"
#include "app/tool/InputScript.h"
#include "app/tool/ScreenOptions.h"
#include "fuzz/FuzzCheck.h"

namespace {

using tilewick::fuzz::Require;
using tilewick::platform::InputEvent;
using tilewick::tool::ScreenOptions;

void Read(const std::string& script, float dpi) {
    std::istringstream in(script);
    try {
        for (const auto& scripted : tilewick::tool::ParseInputScript(in, "--script", dpi)) {
            Require(scripted.Frame >= 0, "frames count from 0");
            const InputEvent& e = scripted.Event;
            if (e.Type != InputEvent::Kind::Resize) continue;
            Require(e.Width >= 1 && e.Width <= ScreenOptions::MaxSide,
                    "a resize width passes --width's check");
            Require(e.Height >= 1 && e.Height <= ScreenOptions::MaxSide,
                    "a resize height passes --height's check");
            if (e.SafeArea) {
                const auto& safe = *e.SafeArea;
                Require(safe.X >= 0.0f && safe.Y >= 0.0f && safe.Width > 0.0f && safe.Height > 0.0f &&
                            double{safe.X} + double{safe.Width} <= e.Width &&
                            double{safe.Y} + double{safe.Height} <= e.Height,
                        "a resize safe area lies inside its screen");
            }
        }
    } catch (const tilewick::tool::UsageError&) {
        // A refused script is a usage error naming its line: the answer expected for bad input.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    Read(script, 0.0f);
    Read(script, 320.0f);
    return 0;
}
