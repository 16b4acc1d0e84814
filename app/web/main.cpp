// The web game: the desktop game's code in a page. The browser's main loop runs one App::Step per
// animation frame while anything moves, and rests while nothing does (web::PageLoop); there are no
// threads. The updater runs as on a phone, with the page's service
// worker as its installer, and the page shows its state (web::ShowUpdateStatus). The screen is the
// page's canvas at the device's pixel ratio, with a phone's density.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <string>

#include "game/Bootstrap.h"
#include "game/GameController.h"
#include "game/UpdateState.h"
#include "platform/App.h"
#include "platform/InputEvent.h"
#include "platform/Services.h"
#include "platform/web/Page.h"
#include "platform/web/PageLoop.h"
#include "platform/web/PageStatus.h"
#include "platform/web/WebPlatform.h"

namespace {

using namespace tilewick;

// The audio buffer in frames: at 44.1 or 48 kHz about 45 ms, so a frame that is late by a few
// refreshes does not starve the output (the browser mixes on the main thread).
constexpr int32_t WebAudioBufferFrames = 2048;

// What the page last showed of the updater.
struct ShownUpdate {
    int32_t State = -1;
    float Progress = -1.0f;
    std::string Offered;
};

struct WebGame {
    std::unique_ptr<platform::App> App;
    bool PausedByPage = false;
    bool FirstFrameMarked = false;
    GameController* Controller = nullptr;
    ShownUpdate Shown;
};

// The page's own pause (its turn screen over the game) reaches the game as the app's pause, the way a
// hidden page's does: a drag in progress is cancelled. Taking the screen away resumes it.
void FollowPagePause(WebGame& game) {
    const bool asked = web::PageAsksPause();
    if (asked == game.PausedByPage) return;
    game.PausedByPage = asked;
    using Kind = platform::InputEvent::Kind;
    game.App->Inject(platform::InputEvent::Make(asked ? Kind::Pause : Kind::Resume));
}

void ShowUpdateChanges(WebGame& game) {
    const Updater& updater = game.Controller->UpdaterView();
    const auto state = static_cast<int32_t>(updater.State());
    if (state == game.Shown.State && updater.Progress() == game.Shown.Progress &&
        updater.VersionName() == game.Shown.Offered)
        return;
    game.Shown = {state, updater.Progress(), std::string(updater.VersionName())};
    web::ShowUpdateStatus(UpdateStateName(updater.State()), updater.Progress(), updater.VersionName());
}

void Frame(void* data) {
    auto& game = *static_cast<WebGame*>(data);
    FollowPagePause(game);
    const double start = emscripten_get_now();
    game.App->Step();
    web::ReportFrameTime(emscripten_get_now() - start);
    if (!game.FirstFrameMarked && game.App->PresentedFrames() > 0) {
        web::MarkFirstFrame();
        game.FirstFrameMarked = true;
    }
    ShowUpdateChanges(game);
    platform::AudioOutput& audio = *platform::Services::Current().Audio;
    web::PageLoop::FollowSound(audio.IsPlaying() && !audio.GetMixer().Silent());
    web::PageLoop::Rest(game.App->NextWake(), audio.GetMixer());
}

// A hidden page gets no more frames: one is stepped at once, in which SDL's host reports the page
// hidden and the game pauses as a phone pauses the app (SDL saw the change first: its handler was
// registered when the window opened). Back in sight, the next frame resumes it.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    if (event->hidden) static_cast<WebGame*>(data)->App->Step();
    return EM_FALSE;
}

}  // namespace

int main() {
    auto* game = new WebGame();  // lives as long as the page
    const web::PageView page = web::ReadPage();

    platform::AppOptions options;
    options.Title = "Tilewick";
    options.Resizable = true;
    options.Width = page.CssWidth;
    options.Height = page.CssHeight;
    // The canvas shows what is drawn on it once the task that drew it ends.
    options.ShownOnReturn = true;
    try {
        // The density and the safe area come from the page, read again whenever it changes.
        game->App = std::make_unique<platform::App>(web::WebPlatform(), options);
    } catch (const std::exception& e) {
        web::ReportFailure(std::string("cannot draw in this page (") + e.what() + ")");
        return 1;
    }
    game->Controller = &Bootstrap::Boot(*game->App, web::SeedFromAddress(), WebAudioBufferFrames);
    emscripten_set_visibilitychange_callback(game, EM_FALSE, OnVisibilityChange);
    web::PageLoop::WakeOnPageEvents();
    emscripten_set_main_loop_arg(Frame, game, 0, EM_FALSE);
    return 0;
}
