// One frame's submission on the recording backend: scene traversal, sorting, sprite and label
// geometry, and the backend keeping the list. 400 world sprites of mixed sorting orders (a third of
// them sliced, some turned) and 40 labels, half with shadows. The game's whole CPU frame budget is 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/RecordingBackend.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiCanvas.h"
#include "platform/UiLabel.h"
#include "platform/sdl/SdlTextRasterizer.h"

using namespace tilewick::platform;

namespace {

std::shared_ptr<Texture> White(int side) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
    return Texture::Create(side, side, px);
}

void FrameSubmission(benchmark::State& state) {
    constexpr int W = 1080;
    constexpr int H = 2400;
    TextureAtlas atlas;
    SdlTextRasterizer text(atlas);
    Scene scene;
    scene.SetScreenSize({W, H});
    scene.SetTextRasterizer(&text);
    SceneObject& cam = scene.CreateObject("Camera");
    cam.SetLocalPosition({W / 2.0f, H / 2.0f, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(H / 2.0f);

    auto block = Sprite::Create(White(109), 1.0f);
    auto panel = Sprite::Create(White(48), 1.0f, {23, 23, 23, 23});
    SceneObject& world = scene.CreateObject("World");
    const int orders[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 4, 2, 20};
    for (int i = 0; i < 400; ++i) {
        SceneObject& parent = i % 4 == 0 ? world : world.CreateChild("Group");
        SceneObject& o = parent.CreateChild("Sprite");
        o.SetLocalPosition({static_cast<float>((i * 37) % W), static_cast<float>((i * 91) % H), 0});
        if (i % 5 == 0) o.SetLocalRotation(static_cast<float>(i));
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSortingOrder(orders[i % 12]);
        r.SetColor({1.0f, 0.5f, 0.25f, 1.0f});
        if (i % 3 == 0) {
            r.SetSprite(panel);
            r.SetDrawMode(SpriteDrawMode::Sliced);
            r.SetSize({120, 120});
        } else {
            r.SetSprite(block);
            o.SetLocalScale({0.52f, 0.52f, 1});
        }
    }
    UiNode& root = scene.CreateObject("Hud").AddComponent<UiCanvas>().Root();
    for (int i = 0; i < 40; ++i) {
        auto& l = root.CreateChild<UiLabel>("Label");
        l.SetAnchors({0, 0}, {0, 0});
        l.SetAnchoredPosition({540, 60.0f * i});
        l.SetSizeDelta({600, 50});
        l.SetText("Label " + std::to_string(i * 1234));
        l.SetFontSize(20 + i % 30);
        l.SetBold(i % 2 == 0);
        if (i % 2) l.SetShadow({0, 0, 0, 0.55f}, {0, -3});
    }

    DrawList list;
    RecordingBackend backend;
    scene.BuildDrawList(list);  // renders the labels once; later frames reuse their textures
    backend.Draw(list);
    for (auto _ : state) {
        scene.BuildDrawList(list);
        backend.Draw(list);
        benchmark::DoNotOptimize(backend.LastFrame().Quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.Quads.size());
}

BENCHMARK(FrameSubmission)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
