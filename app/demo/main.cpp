// tilewick-demo: the engine layer's demo scene.
//   tilewick-demo                      opens a window and runs until it is closed
//   tilewick-demo --out FILE.png [--frames N]
//                                      renders off-screen (SDL's "offscreen" driver unless
//                                      SDL_VIDEODRIVER is set), steps N frames of 1/60 s (default 1)
//                                      and writes the last one
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/demo/DemoScene.h"
#include "platform/App.h"
#include "platform/desktop/DesktopStartup.h"

using namespace tilewick::platform;

int main(int argc, char** argv) {
    std::string out;
    int frames = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || n < 0 || n > 100000) {
                std::fprintf(stderr, "--frames expects a count from 0 to 100000\n");
                return 2;
            }
            frames = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "usage: tilewick-demo [--out FILE.png [--frames N]]\n");
            return 2;
        }
    }
    try {
        AppOptions options;
        options.Title = "Tilewick engine demo";
        options.Width = DemoScene::DemoWidth;
        options.Height = DemoScene::DemoHeight;
        if (!out.empty()) {
            options.Offscreen = true;
            options.FixedDeltaTime = 1.0f / 60.0f;
        }
        App app(DesktopPlatform(), options);
        DemoScene::Build(app.Scene());
        if (out.empty()) {
            app.Run();
            return 0;
        }
        for (int i = 0; i < frames; ++i) app.Step();
        Image frame = app.Capture();
        if (!frame.WritePng(out)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
