// The SDL host of an off-screen target: a whole phone screen of any size, drawn only when captured.
#include "platform/sdl/SdlHost.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/sdl/SdlHostCore.h"

namespace tilewick::platform {
namespace {

class SdlOffscreenHost final : public SdlHostCore {
public:
    SdlOffscreenHost(const AppOptions& options, TextureAtlas& atlas, std::shared_ptr<SdlScreenPolicy> policy)
        : SdlHostCore(std::move(policy), atlas, true) {
        const int w = std::max(1, options.Width);
        const int h = std::max(1, options.Height);
        // SDL draws through a window even here; the driver shows nothing.
        OpenWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                   SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        OpenRenderer(std::pair{w, h});
        if (!MakeTarget(w, h))
            throw std::runtime_error(std::string("SDL off-screen target: ") + SDL_GetError());
    }

    ~SdlOffscreenHost() override {
        if (_target) SDL_DestroyTexture(_target);
    }

    // An off-screen target stands for a whole phone screen, its density unknown unless the App's
    // options say it.
    void QueryDisplay(Display& display) override {
        display.SetSize(_targetWidth, _targetHeight);
        display.SetSafeArea(
            {0.0f, 0.0f, static_cast<float>(_targetWidth), static_cast<float>(_targetHeight)});
        display.SetDpi(0.0f);
        FillModes(display);
    }

    void Resize(int width, int height) override {
        // A size the renderer cannot make keeps the current target: a bad resize event must not leave
        // the frame without one.
        MakeTarget(width, height);
    }

    bool Visible() const override { return true; }
    void Present() override {}
    std::optional<WindowPlace> Place() const override { return std::nullopt; }
    bool Fullscreen() const override { return false; }
    void SetFullscreen(bool) override {}
    bool SetIcon(const Image&) override { return false; }

protected:
    void ScreenSize(int& width, int& height) const override {
        width = _targetWidth;
        height = _targetHeight;
    }

private:
    // Replaces the target; false (and the old target kept) when the new one cannot be made.
    bool MakeTarget(int width, int height) {
        const int w = std::max(1, width);
        const int h = std::max(1, height);
        SDL_Texture* target =
            SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return false;
        if (_target) SDL_DestroyTexture(_target);
        _target = target;
        _targetWidth = w;
        _targetHeight = h;
        SetTarget(_target);
        return true;
    }

    SDL_Texture* _target = nullptr;
    int _targetWidth = 0;
    int _targetHeight = 0;
};

}  // namespace

std::unique_ptr<Host> CreateSdlOffscreenHost(const AppOptions& options, TextureAtlas& atlas,
                                             std::shared_ptr<SdlScreenPolicy> policy) {
    return std::make_unique<SdlOffscreenHost>(options, atlas, std::move(policy));
}

}  // namespace tilewick::platform
