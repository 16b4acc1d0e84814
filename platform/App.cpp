#include "platform/App.h"

#include <algorithm>
#include <utility>

#include <stdexcept>

#include "platform/Host.h"
#include "platform/Services.h"
#include "platform/TextureAtlas.h"

namespace tilewick::platform {

App::InstalledSet::~InstalledSet() {
    Reset();
}

void App::InstalledSet::Reset() {
    if (!Set) return;
    Services::Install(nullptr);
    Set.reset();
}

App::App(PlatformBundle platform, AppOptions options)
    : _platform(std::move(platform)), _options(std::move(options)) {
    if (!_platform.MakeHost) throw std::invalid_argument("App: the platform has no host factory");
    _host = _platform.MakeHost(_options, _atlas);
    if (!_host) throw std::runtime_error("App: the host factory opened no host");
    if (_platform.MakeServices) InstallServices();
    if (_options.Record) _recording = std::make_unique<RecordingBackend>();
    _scene.SetTextRasterizer(&_host->Text());
    _scene.SetAtlas(&_atlas);
    _host->SetVSync(_vsync);
    _safeAreaOverride = _options.SafeArea;
    RefreshDisplay();
    // Pages sized once for the screen the App opened on, so a frame's pictures share few of them.
    _atlas.SetPageSide(
        TextureAtlas::PageSideFor(_display.Width(), _display.Height(), _host->Backend().LargestPageSide()));
    _lastFrame = std::chrono::steady_clock::now();
    _pacer.Restart(_lastFrame);
    if (_options.OnStartup) _options.OnStartup(*this);
}

App::~App() {
    _scene.Clear();
    if (_options.OnShutdown) _options.OnShutdown(*this);
    _services.Reset();
    _scene.SetTextRasterizer(nullptr);
    _scene.SetAtlas(nullptr);
    _host.reset();
}

void App::InstallServices() {
    try {
        _services.Set = _platform.MakeServices();
        Services::Install(_services.Set.get());
    } catch (const std::exception& e) {
        _services.Set.reset();
        throw ServicesError(e.what());
    }
}

TextRasterizer& App::Text() {
    return _host->Text();
}

void App::SetVSync(bool on) {
    _vsync = on;
    _host->SetVSync(on);
}

void App::Inject(const InputEvent& event) {
    _injected.push_back(event);
}

void App::AddWakeSource(const WakeSource& source) {
    _wakeSources.push_back(&source);
}

void App::RemoveWakeSource(const WakeSource& source) {
    std::erase(_wakeSources, &source);
}

void App::RefreshDisplay() {
    _host->QueryDisplay(_display);
    if (_safeAreaOverride) _display.SetSafeArea(*_safeAreaOverride);
    if (_options.Dpi) _display.SetDpi(*_options.Dpi);
    _scene.SetScreenSize({static_cast<float>(_display.Width()), static_cast<float>(_display.Height())});
}

void App::HandleEvents() {
    // Events that arrived while the desktop loop waited are already in _events.
    if (!std::exchange(_eventsRead, false)) _host->PollEvents(_events);
    _events.insert(_events.end(), _injected.begin(), _injected.end());
    _injected.clear();
    _hadEvents = !_events.empty();
    _input.BeginFrame();
    using K = InputEvent::Kind;
    for (const InputEvent& e : _events) {
        // Pointer events, and the end of the touches in progress at a pause, resume or focus loss.
        _input.Apply(e);
        switch (e.Type) {
            case K::Pause:
                _scene.Pause(true);
                break;
            case K::Resume:
                _scene.Pause(false);
                break;
            case K::FocusLost:
                _scene.Focus(false);
                break;
            case K::FocusGained:
                _scene.Focus(true);
                break;
            case K::Resize:
                if (e.Width > 0 && e.Height > 0) _host->Resize(e.Width, e.Height);
                _safeAreaOverride = e.SafeArea;
                RefreshDisplay();
                break;
            case K::Quit:
                _quit = true;
                break;
            case K::Back:
                if (!_scene.Back() && _platform.UnhandledBack) _platform.UnhandledBack(*this);
                break;
            default:
                break;
        }
    }
    _events.clear();
}

void App::PresentIfChanged() {
    if (_host->TakeContentLost()) _presented.Forget();
    _scene.BuildDrawList(_drawList);
    // Nothing moved since the frame on screen: drawing it again would show the same pixels.
    if (_presented.Shows(_drawList)) return;
    DrawFrame();
    if (!_recording) _host->Present();
    _presented.Keep(_drawList);
    ++_presentedFrames;
    _drewFrame = true;
}

void App::WarmUp(bool drew) {
    TextWarmup& warmup = _scene.Warmup();
    if (warmup.Pending()) {
        const auto slice = drew ? WarmupSliceDrawn : WarmupSliceIdle;
        // Each glyph's levels and copy made at once: made later, they would be made over the box
        // around every glyph written, most of a page.
        warmup.Run(_host->Text(), std::chrono::steady_clock::now() + slice, [this] {
            _atlas.MakeLevels();
            _unpreparedPages = !PrepareAtlas(false);
        });
    }
    // A page the warm-up started gets its copy once the warm-up is done, in a frame that showed
    // nothing new: it costs most of a frame's budget.
    if (!warmup.Pending() && _unpreparedPages && !drew) _unpreparedPages = !PrepareAtlas(true);
    // What frames are drawn with is made again (after a resize or a reset of the renderer) only in a
    // frame that showed nothing new.
    if (!drew) PrepareFrames();
}

bool App::KeepsBackendCopies() const {
    // Only a backend that draws frames keeps copies of the pages and what frames are drawn with.
    return !_recording && !_options.Offscreen;
}

void App::PrepareFrames() {
    if (!KeepsBackendCopies()) return;
    // The frame on screen is this step's draw list only while the window is shown (it is built and
    // drawn each frame then, or was by the first frame's step); a hidden window's is older, and what
    // it points at may be gone.
    const DrawList* shown = _host->Visible() ? &_drawList : nullptr;
    _host->Backend().PrepareFrames(_display.Width(), _display.Height(), shown, !_options.ShownOnReturn);
}

bool App::PrepareAtlas(bool make) {
    if (!KeepsBackendCopies()) return true;
    bool all = true;
    for (size_t i = 0; i < _atlas.PageCount(); ++i)
        all = _host->Backend().Prepare(*_atlas.PageTexture(i), make) && all;
    return all;
}

void App::DrawFrame() {
    if (_recording) {
        _recording->Draw(_drawList);
    } else {
        _host->Backend().Draw(_drawList);
    }
}

void App::AdvanceClock() {
    const auto now = std::chrono::steady_clock::now();
    const float real = std::chrono::duration<float>(now - _lastFrame).count();
    if (_options.FixedDeltaTime) {
        _deltaTime = *_options.FixedDeltaTime;
    } else if (!_nextWake.IsNow() && _targetFrameRate > 0) {
        // After a rest: the animations that start now start from a frame's step, as they would have
        // had the loop been running all along.
        _deltaTime = std::min(real, 1.0f / static_cast<float>(_targetFrameRate));
    } else {
        _deltaTime = real;
    }
    _lastFrame = now;
    _time += _options.FixedDeltaTime ? _deltaTime : real;
}

Wake App::FindNextWake() {
    if (_hadEvents || _drewFrame || !_injected.empty() || !_afterFirstFrame.empty() || HasPendingWork())
        return Wake::Now();
    Wake wake = _scene.NextWake();
    if (Services::Installed()) wake = Sooner(wake, Services::Current().NextWake());
    for (const WakeSource* source : _wakeSources) wake = Sooner(wake, source->NextWake());
    return wake;
}

void App::AfterFirstFrame(std::function<void()> work) {
    _afterFirstFrame.push_back(std::move(work));
}

void App::RunAfterFirstFrame() {
    if (_frameCount == 0 || _afterFirstFrame.empty()) return;
    // Work may queue more work: that waits for the next frame.
    std::vector<std::function<void()>> work;
    work.swap(_afterFirstFrame);
    for (const std::function<void()>& step : work) step();
}

bool App::Step() {
    if (_quit) return false;
    RunAfterFirstFrame();
    AdvanceClock();
    _drewFrame = false;
    HandleEvents();
    RefreshDisplay();
    // Work that spans frames reports before the game's frame: worker tasks, web requests.
    if (Services::Installed()) Services::Current().BeginFrame();
    _scene.Update(_deltaTime);
    // Off-screen runs draw only what they capture; a minimised or hidden window draws nothing.
    if (!_options.Offscreen && _host->Visible()) PresentIfChanged();
    if (_frameCount == 0 && _options.ShownOnReturn) {
        // The screen shows the first frame once this step returns: what follows it waits for the next.
        AfterFirstFrame([this] { FollowFirstFrame(); });
    } else {
        if (_frameCount == 0) FollowFirstFrame();
        WarmUp(_drewFrame);
        // What was packed this frame gets its smaller levels now, after the frame is drawn.
        _atlas.MakeLevels();
    }
    _scene.FlushDestroyed();
    ++_frameCount;
    _nextWake = FindNextWake();
    return !_quit;
}

void App::Run() {
    _lastFrame = std::chrono::steady_clock::now();
    _pacer.Restart(_lastFrame);
    while (Step()) {
        if (!_host->Visible()) {
            WaitUntilShown();
        } else if (!_nextWake.IsNow() && !_options.FixedDeltaTime) {
            Rest(_nextWake);
        } else {
            WaitForNextFrame();
        }
    }
}

void App::Rest(Wake wake) {
    std::optional<std::chrono::milliseconds> timeout;
    if (!wake.IsNever()) {
        // Whole milliseconds, rounded up: a deadline is met, never run into early.
        timeout = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(wake.Seconds()));
    }
    _host->WaitEvents(timeout, _events);
    _eventsRead = true;
    // The frame answering the wake starts at once; the schedule starts anew from it.
    _pacer.Restart(std::chrono::steady_clock::now());
}

void App::FollowFirstFrame() {
    // The smaller levels of everything the boot packed, with the pages' copies brought up to date.
    _atlas.MakeLevels();
    PrepareAtlas(false);
    PrepareFrames();
    // The window's first events (it was mapped, exposed and focused, the pointer is over it) cost most
    // to read.
    ReadEventsAhead();
}

void App::ReadEventsAhead() {
    // Kept for the next frame, which still reads what arrives meanwhile.
    _host->PollEvents(_events);
}

void App::WaitUntilShown() {
    // Asleep on the event queue: no frame runs until the window is back (or the app is closed).
    const auto quitting = [this] {
        return std::any_of(_events.begin(), _events.end(),
                           [](const InputEvent& e) { return e.Type == InputEvent::Kind::Quit; });
    };
    while (!_host->Visible() && !quitting()) _host->WaitEvents(std::nullopt, _events);
    // The first frame back measures the whole time away, as any long frame does; the schedule starts
    // anew from it.
    _pacer.Restart(std::chrono::steady_clock::now());
}

void App::WaitForNextFrame() {
    // Headless runs and an unpaced target go straight on to the next frame.
    if (_options.FixedDeltaTime || _targetFrameRate <= 0) return;
    const auto deadline = _pacer.Next(std::chrono::steady_clock::now(), _targetFrameRate);
    // Events that arrive meanwhile are kept for the next frame; the wait goes on to the deadline. The
    // event queue times in whole milliseconds: rounding up starts a frame up to 1 ms late, which the
    // schedule absorbs, and spares a second wake-up per frame for the odd fraction.
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        _host->WaitEvents(left, _events);
        // The wait has just read the window system's queue: the frame need not read it again.
        _eventsRead = true;
    }
}

std::optional<WindowPlace> App::CurrentWindowPlace() const {
    return _host->Place();
}

DrawBackend& App::Backend() {
    return _host->Backend();
}

bool App::Fullscreen() const {
    return _host->Fullscreen();
}

void App::SetFullscreen(bool on) {
    _host->SetFullscreen(on);
}

bool App::SetWindowIcon(const Image& icon) {
    return _host->SetIcon(icon);
}

Image App::Capture() {
    RunAfterFirstFrame();
    _scene.BuildDrawList(_drawList);
    DrawFrame();
    if (_recording) return {};
    return _host->ReadPixels();
}

}  // namespace tilewick::platform
