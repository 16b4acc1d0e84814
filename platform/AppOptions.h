#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Rect.h"
#include "platform/WindowPlace.h"

namespace tilewick::platform {

class App;
class Host;
class TextureAtlas;
struct AppOptions;

// Opens a platform's screen for an App (a window, a page's canvas, an off-screen target), whose text
// goes into the App's `atlas` (which outlives the host). Throws std::runtime_error when no window or
// renderer can be opened.
using HostFactory = std::function<std::unique_ptr<Host>(const AppOptions&, TextureAtlas& atlas)>;

// How the App opens its screen and runs its frames (the platform it runs on comes beside these, in
// its PlatformBundle).
struct AppOptions {
    std::string Title = "Tilewick";
    // Window size in points (a phone-shaped portrait window by default), or the off-screen target's
    // size in pixels.
    int Width = 450;
    int Height = 1000;
    bool Resizable = true;
    // A window opens where the platform's first place on its display is (the desktop's: portrait
    // 9 : 20 at 90 % of the usable height) instead of Width x Height, centred. Either way a window
    // never opens larger than its display's usable area, nor smaller than the smallest window the
    // layout can show where the display allows.
    bool FitToDisplay = false;
    // Where an earlier run left the window: it opens there (fitted to the display) when that lies
    // on a display connected now, else as above. Opening there at once, rather than moving the
    // window afterwards, spares the renderer a surface of the wrong size.
    std::optional<WindowPlace> Place;
    // Off-screen: no visible window (SDL's "offscreen" video driver unless SDL_VIDEODRIVER says
    // otherwise), frames are drawn only when captured.
    bool Offscreen = false;
    // Keep each frame's draw list in a RecordingBackend instead of drawing it.
    bool Record = false;
    // What a step draws shows once the step returns (a page's canvas is shown when the task that drew
    // on it ends), rather than when it is presented (a window): the work that follows the first frame
    // waits for the next step, and nothing is drawn on the screen outside a frame.
    bool ShownOnReturn = false;
    // Headless runs: every frame takes this time (seconds) and the loop is not paced.
    std::optional<float> FixedDeltaTime;
    // Overrides of what the display reports (the developer tool renders any phone's screen): the
    // density in dots per inch and the safe area in pixels (origin bottom-left).
    std::optional<float> Dpi;
    std::optional<Rect> SafeArea;
    // Start-up and shut-down hooks: run once the window, the renderer and the platform's services set
    // are up, before the first frame, and after the scene has been destroyed, before the set goes.
    std::function<void(App&)> OnStartup;
    std::function<void(App&)> OnShutdown;

    // A headless run's screen: off-screen, `width` x `height` pixels, every frame `frameTime` seconds.
    static AppOptions Headless(int width, int height, float frameTime) {
        AppOptions options;
        options.Offscreen = true;
        options.Width = width;
        options.Height = height;
        options.FixedDeltaTime = frameTime;
        return options;
    }
};

}  // namespace tilewick::platform
