#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/AppOptions.h"
#include "platform/Display.h"
#include "platform/DrawList.h"
#include "platform/FramePacer.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputEvent.h"
#include "platform/PlatformBundle.h"
#include "platform/PresentedFrame.h"
#include "platform/RecordingBackend.h"
#include "platform/Scene.h"
#include "platform/TextureAtlas.h"
#include "platform/Wake.h"
#include "platform/WindowPlace.h"

namespace tilewick::platform {

class DrawBackend;
class Host;
class TextRasterizer;

// The application: window (or off-screen target), renderer, event pump, the scene and the frame loop.
// One per process at a time; main thread only.
//
// A frame (Step): events (and injected input) -> Input snapshot, pause / focus callbacks, display
// refresh -> OnUpdate of every behaviour -> draw list -> backend -> objects destroyed during the frame
// are freed. A window draws and presents a frame only when its draw list differs from the frame on
// screen (or the screen's content was lost), and nothing while minimised or hidden; off-screen, only
// what is captured is drawn. Step never waits: the desktop's Run paces frames to the target and waits
// on the event queue in between, while a platform with a main loop of its own (a browser, a phone)
// calls Step from it.
//
// After each frame the App knows whether anything still needs frames (NextWake): while nothing moves,
// nothing sounds, no input arrives and no chore is under way, the desktop's Run rests on the event
// queue (until input, a window event or the soonest deadline), and a platform with a loop of its own
// stops stepping. The frame that follows a rest counts as one frame at the target rate, not as the
// time rested: nothing moved in it.
class App {
public:
    // The platform's services set could not be made (the screen was open).
    class ServicesError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens the screen through the platform's host factory, then makes and installs its services set
    // (when it has one) before options.OnStartup. Throws std::invalid_argument without a factory,
    // std::runtime_error when no window or renderer can be opened, ServicesError when the set cannot be
    // made, and what OnStartup throws.
    App(PlatformBundle platform, AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    platform::Scene& Scene() { return _scene; }
    const platform::Input& Input() const { return _input; }
    const platform::Display& Display() const { return _display; }
    TextRasterizer& Text();

    // Frames per second the loop is paced to; 0 or less runs unpaced. Ignored with a fixed frame time.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool VSync() const { return _vsync; }
    void SetVSync(bool on);

    // The real time of the last frame in seconds (the fixed time in headless runs).
    float DeltaTime() const { return _deltaTime; }
    // Seconds since start-up: real, or the sum of fixed frame times.
    double Time() const { return _time; }
    long long FrameCount() const { return _frameCount; }
    // Frames a window has drawn and presented (a frame that shows nothing new is not).
    long long PresentedFrames() const { return _presentedFrames; }

    // The desktop's main loop: runs frames until the window is closed or Quit() is called, each frame
    // starting at the frame-rate target's next deadline (a late frame starts a new schedule), waiting
    // on the event queue in between; while nothing needs a frame (NextWake) it rests on the event queue
    // until an event arrives or the deadline is due, and the frame answering it starts at once; while
    // the window is minimised or hidden it sleeps on the event queue until the window is shown again.
    void Run();
    // Exactly one frame, at once, without pacing; false once the App has been asked to quit.
    bool Step();
    // When the next frame must run, as the last frame left things: at once after a frame that had
    // input or showed a new picture (windowed), or while a behaviour, the services' work (worker tasks,
    // web requests, sound), the warm-up of glyphs ahead of use or a wake source needs it; else at the
    // soonest deadline, or Never (nothing needs a frame until input arrives). Now before the first
    // frame.
    Wake NextWake() const { return _nextWake; }
    // Work beside the scene that NextWake asks too; a source is removed before it goes.
    void AddWakeSource(const WakeSource& source);
    void RemoveWakeSource(const WakeSource& source);
    void Quit() { _quit = true; }
    // Work is waiting for later frames (glyphs drawn ahead of use): the loop must keep stepping even
    // while nothing moves.
    bool HasPendingWork() const { return _scene.HasPendingWork() || _unpreparedPages; }
    // How long the scene's warm-up may run in a frame, after the frame's own work: in a frame that drew
    // and presented a picture a sliver, so that it stays well within the frame budget; in one that
    // showed nothing new (the frame costs next to nothing) more.
    static constexpr std::chrono::microseconds WarmupSliceDrawn{300};
    static constexpr std::chrono::microseconds WarmupSliceIdle{2000};
    bool QuitRequested() const { return _quit; }

    // The window's place on the desktop (none off-screen), to keep for the next run.
    std::optional<WindowPlace> CurrentWindowPlace() const;

    // Desktop fullscreen: the window covers its display, whose mode stays as it is (the platform's
    // keys may toggle it). Off-screen, always false.
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    // The window's icon (straight RGBA); false when there is no window or the system refused it.
    bool SetWindowIcon(const Image& icon);

    // Work the first frame does not show, put off until that frame is out: done at the start of the
    // next frame (or before a capture), in the order queued; queued later, at the start of the next
    // frame. A page shows a frame only once the task that drew it ends, so whatever the first frame
    // waits for delays the game's first picture. The work must not outlive what it touches.
    void AfterFirstFrame(std::function<void()> work);

    // Draws the current state (without stepping) and returns its pixels.
    Image Capture();
    // Queues an event for the start of the next frame, after the host's own events.
    void Inject(const InputEvent& event);

    // The host's backend (the SDL renderer's, even when frames are recorded instead).
    DrawBackend& Backend();
    // The recording backend when the App was opened with Record, otherwise null.
    RecordingBackend* Recording() { return _recording.get(); }
    // The last frame's draw list as built (also kept without a recording backend).
    const DrawList& LastDrawList() const { return _drawList; }

private:
    void AdvanceClock();
    void HandleEvents();
    void WaitForNextFrame();
    void WaitUntilShown();
    // Makes, once the first frame is on screen, what the frames after it need that it did not: within
    // its step, or where the first frame shows only once its step returns, at the start of the next.
    void FollowFirstFrame();
    // Reads the window system's queue now, for the next frame.
    void ReadEventsAhead();
    // Rests on the event queue until an event arrives or `wake` is due.
    void Rest(Wake wake);
    Wake FindNextWake();
    void PresentIfChanged();
    // The atlas pages copied to the backend now (what the warm-up wrote), not in the frame that next
    // draws them; a page's first copy only with `make`. False while a page has no copy.
    bool PrepareAtlas(bool make);
    void PrepareFrames();
    bool KeepsBackendCopies() const;
    // A slice of the scene's warm-up, and in a frame that showed nothing new the first copies of the
    // pages it filled.
    void WarmUp(bool drew);
    void RefreshDisplay();
    void InstallServices();
    // Draws the draw list last built: into the recording, or on the host's backend.
    void DrawFrame();
    // The work put off by AfterFirstFrame, once a frame has run.
    void RunAfterFirstFrame();

    // The platform's set, installed while it is held: removed when the App goes, or when its
    // constructor gives up.
    struct InstalledSet {
        std::unique_ptr<Services> Set;
        void Reset();
        ~InstalledSet();
    };

    PlatformBundle _platform;
    AppOptions _options;
    InstalledSet _services;
    // Shared by the host's text and the game's sprites, so that both batch together; outlives the
    // host and the scene, which hold regions of it.
    TextureAtlas _atlas;
    std::unique_ptr<Host> _host;
    std::unique_ptr<RecordingBackend> _recording;
    platform::Scene _scene;
    platform::Input _input;
    platform::Display _display;
    std::optional<Rect> _safeAreaOverride;
    DrawList _drawList;
    std::vector<InputEvent> _events;
    std::vector<InputEvent> _injected;
    std::vector<const WakeSource*> _wakeSources;
    Wake _nextWake = Wake::Now();
    // This frame had events, and drew a new picture.
    bool _hadEvents = false;
    bool _drewFrame = false;
    int _targetFrameRate = 60;
    bool _vsync = true;
    bool _quit = false;
    // The desktop loop's wait read the event queue up to the start of this frame.
    bool _eventsRead = false;
    // An atlas page the warm-up wrote has no copy on the backend yet.
    bool _unpreparedPages = false;
    float _deltaTime = 0.0f;
    double _time = 0.0;
    long long _frameCount = 0;
    long long _presentedFrames = 0;
    PresentedFrame _presented;
    std::vector<std::function<void()>> _afterFirstFrame;
    std::chrono::steady_clock::time_point _lastFrame;
    FramePacer _pacer;
};

}  // namespace tilewick::platform
