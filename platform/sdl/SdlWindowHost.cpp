// The SDL host of a window: where it opens and goes back to, fullscreen with or without a window
// manager, its visibility and its icon. What the display reports and what the keys mean come from
// the platform's policy.
#include "platform/sdl/SdlHost.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/sdl/SdlHostCore.h"
#include "platform/sdl/WindowFit.h"
#include "platform/sdl/WindowManager.h"

namespace tilewick::platform {
namespace {

class SdlWindowHost final : public SdlHostCore {
public:
    SdlWindowHost(const AppOptions& options, TextureAtlas& atlas, std::shared_ptr<SdlScreenPolicy> policy)
        : SdlHostCore(std::move(policy), atlas, false) {
        Open(options);
    }

    void QueryDisplay(Display& display) override {
        int w = 0;
        int h = 0;
        ScreenSize(w, h);
        display.SetSize(w, h);
        Policy().Describe(w, h, display);
        FillModes(display);
    }

    void Resize(int width, int height) override {
        int ww = 0;
        int wh = 0;
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(Window(), &ww, &wh);
        SDL_GetRendererOutputSize(Renderer(), &pw, &ph);
        double sx = pw > 0 && ww > 0 ? static_cast<double>(ww) / pw : 1.0;
        double sy = ph > 0 && wh > 0 ? static_cast<double>(wh) / ph : 1.0;
        SDL_SetWindowSize(Window(), std::max(1, static_cast<int>(width * sx)),
                          std::max(1, static_cast<int>(height * sy)));
    }

    bool Visible() const override {
        // A window not shown yet is about to be: its first frame shows it.
        if (!_shown) return true;
        return (SDL_GetWindowFlags(Window()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    }

    void Present() override {
        SDL_RenderPresent(Renderer());
        if (!_shown) {
            SDL_ShowWindow(Window());
            _shown = true;
        }
        FitToFrame();
    }

    // The client area's place as SDL reports it, less the frame's borders: the frame's top-left, where
    // the next run's window is created (a window manager puts the frame there).
    std::optional<WindowPlace> Place() const override {
        if (Fullscreen()) return _windowed;
        WindowPlace place;
        int clientX = 0;
        int clientY = 0;
        SDL_GetWindowPosition(Window(), &clientX, &clientY);
        SDL_GetWindowSize(Window(), &place.Width, &place.Height);
        place.Borders = Borders();
        place.X = clientX - place.Borders.Left;
        place.Y = clientY - place.Borders.Top;
        return place;
    }

    bool Fullscreen() const override {
        return _coversDisplay || (SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    // Desktop fullscreen (the window covers its display; the display's mode stays as it is). Where no
    // window manager would carry the request out, the window itself is moved and sized to cover its
    // display (nothing frames it there), and put back when it leaves.
    void SetFullscreen(bool on) override {
        if (on == Fullscreen()) return;
        if (on) {
            _windowed = *Place();
            _windowed.Fullscreen = true;
        }
        if (_coversDisplay || (on && !WindowManager::CarriesOutFullscreen(Window()))) {
            CoverDisplay(on);
            return;
        }
        SDL_SetWindowFullscreen(Window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    bool SetIcon(const Image& icon) override {
        if (icon.Empty()) return false;
        // SDL copies the pixels: the surface only borrows the image's for the call.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.Rgba().data()), icon.Width(),
                                               icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        SDL_SetWindowIcon(Window(), surface);
        SDL_FreeSurface(surface);
        return true;
    }

protected:
    void ScreenSize(int& width, int& height) const override {
        SDL_GetRendererOutputSize(Renderer(), &width, &height);
    }

    void OnWindowEvent(const SDL_WindowEvent& w, std::vector<InputEvent>& out) override {
        using K = InputEvent::Kind;
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.push_back(InputEvent::Make(K::FocusGained));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.push_back(InputEvent::Make(K::FocusLost));
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // Out of sight (minimised, or unmapped where no window manager minimises) pauses the
                // game; back in sight resumes it.
                if (Visible() == _away) {
                    _away = !_away;
                    out.push_back(InputEvent::Make(_away ? K::Pause : K::Resume));
                }
                break;
            default:
                break;
        }
        if (_shown) FitToFrame();
    }

private:
    void Open(const AppOptions& options) {
        // Hidden until its first frame is presented, so a restored place or size never shows as a jump.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
        int w = std::max(1, options.Width);
        int h = std::max(1, options.Height);
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        const DisplayArea display = UsableArea(0);
        // The place kept from the last run, when it lies on a display connected now.
        std::optional<WindowPlace> kept;
        // A display that reports no size leaves the window as asked, centred by the system.
        if (display.Width > 0 && display.Height > 0) {
            WindowPlace place = Policy().FirstPlace(display, options);
            if (options.Place) kept = OnADisplay(*options.Place);
            if (kept) place = *kept;
            x = place.X;
            y = place.Y;
            w = place.Width;
            h = place.Height;
        }
        // A window manager puts the frame's top-left where SDL is asked to put the window.
        OpenWindow(options.Title.c_str(), x, y, w, h, flags);
        // The frame's borders are known once a window manager has framed the window; until then the
        // ones kept from the last run stand for them.
        _frameBorders = kept ? kept->Borders : FrameBorders{};
        const auto [minWidth, minHeight] = WindowFit::MinimumSize(display, _frameBorders);
        SDL_SetWindowMinimumSize(Window(), minWidth, minHeight);
        if (kept && kept->Fullscreen) SetFullscreen(true);
        OpenRenderer(std::nullopt);
        // Making an OpenGL renderer makes the window again, at the place it was created at.
        if (_coversDisplay) CoverDisplay(true);
    }

    // The usable bounds of display `index` (its whole bounds where the system says no more).
    static DisplayArea UsableArea(int index) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0)
            SDL_GetDisplayBounds(index, &r);
        return {r.x, r.y, r.w, r.h};
    }

    // The place fitted to the display that holds it; none when it lies on no display connected now.
    static std::optional<WindowPlace> OnADisplay(const WindowPlace& place) {
        std::vector<DisplayArea> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) displays.push_back(UsableArea(i));
        const auto display = WindowFit::DisplayHolding(place, displays);
        if (!display) return std::nullopt;
        return WindowFit::FitInto(place, *display);
    }

    // The frame's borders as the window manager reports them; none without one.
    FrameBorders Borders() const {
        FrameBorders b;
        if (SDL_GetWindowBordersSize(Window(), &b.Top, &b.Left, &b.Bottom, &b.Right) != 0) return {};
        return b;
    }

    // Puts the client area of `place` (frame's top-left plus borders) where it says, at its size.
    void MoveTo(const WindowPlace& place) {
        SDL_SetWindowSize(Window(), place.Width, place.Height);
        SDL_SetWindowPosition(Window(), place.X + place.Borders.Left, place.Y + place.Borders.Top);
    }

    // When a window manager has framed the window, or its frame changed, the minimum size leaves room
    // for the frame in the usable area, and a frame that reaches past the usable area is moved and
    // shrunk into it (on a first run the borders were not known when the window was placed).
    void FitToFrame() {
        const FrameBorders borders = Borders();
        if (borders == _frameBorders) return;
        _frameBorders = borders;
        const DisplayArea display = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(Window())));
        const auto [minWidth, minHeight] = WindowFit::MinimumSize(display, borders);
        SDL_SetWindowMinimumSize(Window(), minWidth, minHeight);
        if (Fullscreen()) return;
        const WindowPlace now = *Place();
        const WindowPlace fitted = WindowFit::FitInto(now, display);
        if (fitted != now) MoveTo(fitted);
    }

    // Fullscreen without a window manager: the window covers its display's whole bounds, or goes back
    // to where it was.
    void CoverDisplay(bool on) {
        _coversDisplay = on;
        if (!on) {
            MoveTo(_windowed);
            return;
        }
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(Window())), &bounds) != 0) {
            _coversDisplay = false;
            return;
        }
        WindowPlace cover;
        cover.X = bounds.x;
        cover.Y = bounds.y;
        cover.Width = bounds.w;
        cover.Height = bounds.h;
        MoveTo(cover);
    }

    // The game was told it is paused because the window went out of sight.
    bool _away = false;
    bool _shown = false;
    // Fullscreen done by the window itself, with no window manager to do it.
    bool _coversDisplay = false;
    // The frame's borders the window was last fitted to.
    FrameBorders _frameBorders;
    // Where the window goes back to when it leaves fullscreen.
    WindowPlace _windowed;
};

}  // namespace

std::unique_ptr<Host> CreateSdlWindowHost(const AppOptions& options, TextureAtlas& atlas,
                                          std::shared_ptr<SdlScreenPolicy> policy) {
    return std::make_unique<SdlWindowHost>(options, atlas, std::move(policy));
}

}  // namespace tilewick::platform
