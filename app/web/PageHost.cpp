#include "app/web/PageHost.h"

#include "app/web/Page.h"
#include "app/web/PageLayout.h"
#include "platform/sdl/SdlHost.h"

namespace tilewick::web {
namespace {

class PageHost final : public platform::Host {
public:
    explicit PageHost(const platform::AppOptions& options) : _sdl(platform::CreateSdlHost(options)) {}

    void PollEvents(std::vector<platform::InputEvent>& out) override { _sdl->PollEvents(out); }
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout,
                    std::vector<platform::InputEvent>& out) override {
        _sdl->WaitEvents(timeout, out);
    }
    void QueryDisplay(platform::Display& display) override {
        _sdl->QueryDisplay(display);
        if (PageChanged() || !_page) _page = ReadPage();
        const PageScreen screen =
            PageScreenOf(display.Width(), display.Height(), _page->Insets, _page->DevicePixelRatio);
        display.SetDpi(screen.Dpi);
        display.SetSafeArea(screen.Safe);
    }
    void SetVSync(bool on) override { _sdl->SetVSync(on); }
    void Resize(int width, int height) override { _sdl->Resize(width, height); }
    platform::DrawBackend& Backend() override { return _sdl->Backend(); }
    bool Visible() const override { return _sdl->Visible(); }
    bool TakeContentLost() override { return _sdl->TakeContentLost(); }
    void Present() override { _sdl->Present(); }
    // The page has no window place of its own to keep.
    std::optional<platform::WindowPlace> Place() const override { return std::nullopt; }
    bool Fullscreen() const override { return _sdl->Fullscreen(); }
    void SetFullscreen(bool on) override { _sdl->SetFullscreen(on); }
    bool SetIcon(const platform::Image& icon) override { return _sdl->SetIcon(icon); }
    platform::Image ReadPixels() override { return _sdl->ReadPixels(); }
    platform::TextRasterizer& Text() override { return _sdl->Text(); }

private:
    std::unique_ptr<platform::Host> _sdl;
    std::optional<PageView> _page;
};

}  // namespace

std::unique_ptr<platform::Host> CreatePageHost(const platform::AppOptions& options) {
    return std::make_unique<PageHost>(options);
}

}  // namespace tilewick::web
