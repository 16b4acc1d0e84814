#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick::platform::test {

// Tests always name SDL's drivers: an unset driver falls back silently to whatever is there.
inline void UseVideoDriver(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// An App of the given screen size with a fixed 1/60 s frame time.
inline std::unique_ptr<App> MakeApp(const char* driver, int width, int height, bool record) {
    UseVideoDriver(driver);
    AppOptions o;
    o.Width = width;
    o.Height = height;
    o.Offscreen = true;
    o.Record = record;
    o.FixedDeltaTime = 1.0f / 60.0f;
    return std::make_unique<App>(DesktopPlatform(), o);
}

// The camera the game sets up: one world unit is one pixel, origin at the bottom-left corner.
inline Camera& PixelCamera(Scene& scene, int width, int height, Color background = {0.0f, 0.0f, 0.0f, 1.0f}) {
    SceneObject& o = scene.CreateObject("Camera");
    o.SetLocalPosition({width / 2.0f, height / 2.0f, -10.0f});
    Camera& c = o.AddComponent<Camera>();
    c.SetOrthographicSize(height / 2.0f);
    c.SetBackgroundColor(background);
    return c;
}

inline std::shared_ptr<Texture> SolidTexture(int width, int height,
                                             std::array<uint8_t, 4> rgba = {255, 255, 255, 255}) {
    std::vector<uint8_t> px;
    for (int i = 0; i < width * height; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    return Texture::Create(width, height, px);
}

// A checkerboard of single texels, black and white, opaque.
inline std::shared_ptr<Texture> Checkerboard(int side) {
    std::vector<uint8_t> px;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            px.insert(px.end(), {v, v, v, 255});
        }
    return Texture::Create(side, side, px);
}

}  // namespace tilewick::platform::test
