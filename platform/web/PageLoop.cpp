#include "platform/web/PageLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>

namespace tilewick::web::PageLoop {
namespace {

// clang-format off
// The wake itself lives in the page, so that the page's own listeners reach it without calling
// into the game.
EM_JS(void, InstallWake, (), {
    if (Module.tilewickWake) return;
    Module.tilewickResting = false;
    Module.tilewickWake = function() {
        if (!Module.tilewickResting) return;
        Module.tilewickResting = false;
        clearTimeout(Module.tilewickWakeTimer);
        clearTimeout(Module.tilewickSoundTimer);
        Module.resumeMainLoop();
    };
    var wake = function() { Module.tilewickWake(); };
    window.addEventListener('resize', wake);
    window.addEventListener('orientationchange', wake);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', wake);
    document.addEventListener('visibilitychange', wake);
    document.addEventListener('tilewick-turn', wake);
});

// milliseconds < 0: no deadline.
EM_JS(void, MarkResting, (double milliseconds), {
    Module.tilewickResting = true;
    if (milliseconds >= 0) Module.tilewickWakeTimer = setTimeout(Module.tilewickWake, milliseconds);
});

EM_JS(int, SoundRunning, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    return context && context.state === 'running' ? 1 : 0;
});

// The timer that rests the sound, cleared by a wake.
EM_JS(void, KeepSoundTimer, (int id), {
    clearTimeout(Module.tilewickSoundTimer);
    Module.tilewickSoundTimer = id;
});

EM_JS(void, SuspendSound, (), {
    Module.SDL2.audioContext.suspend();
    Module.tilewickSoundRested = true;
});

EM_JS(void, ResumeRestedSound, (), {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!Module.tilewickSoundRested || !context) return;
    Module.tilewickSoundRested = false;
    var turn = document.getElementById('turn');
    var away = document.hidden || !!(turn && !turn.hidden);
    if (context.state === 'suspended' && !away) context.resume();
});

EM_JS(void, CallWake, (), {
    if (Module.tilewickWake) Module.tilewickWake();
});
// clang-format on

// Every event SDL takes from the page passes here as it is queued, whether the loop runs or rests.
int OnSdlEvent(void*, SDL_Event*) {
    CallWake();
    return 0;
}

// SoundRestMs into a rest (the timer is cleared by a wake): a silent mixer lets the running context
// be suspended; one still playing is asked again later. A context not running has nothing to rest.
void RestSound(void* mixer) {
    if (!SoundRunning()) return;
    if (!static_cast<platform::Mixer*>(mixer)->Silent()) {
        KeepSoundTimer(emscripten_set_timeout(RestSound, SoundRestMs, mixer));
        return;
    }
    SuspendSound();
}

}  // namespace

void WakeOnPageEvents() {
    InstallWake();
    SDL_AddEventWatch(OnSdlEvent, nullptr);
}

void Rest(platform::Wake wake, platform::Mixer& mixer) {
    if (wake.IsNow()) return;
    emscripten_pause_main_loop();
    MarkResting(wake.IsNever() ? -1.0 : std::ceil(wake.Seconds() * 1000.0));
    if (SoundRunning()) KeepSoundTimer(emscripten_set_timeout(RestSound, SoundRestMs, &mixer));
}

void FollowSound(bool sounding) {
    if (sounding) ResumeRestedSound();
}

void WakeUp() {
    CallWake();
}

}  // namespace tilewick::web::PageLoop
