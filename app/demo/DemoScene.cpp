#include "app/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"

namespace tilewick::platform::DemoScene {

namespace {

// A white square of the given side with corners rounded to r, anti-aliased: coverage in alpha.
std::shared_ptr<Texture> RoundedSquare(int side, float r) {
    std::vector<uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    float s = static_cast<float>(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float cx = x + 0.5f;
            float cy = y + 0.5f;
            float nx = std::clamp(cx, r, s - r);
            float ny = std::clamp(cy, r, s - r);
            float d = std::hypot(cx - nx, cy - ny);
            float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p =
                &px[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lrint(a * 255.0f));
        }
    }
    return Texture::Create(side, side, px);
}

SpriteRenderer& AddSprite(SceneObject& parent, const char* name, std::shared_ptr<Sprite> sprite, Vec2 at,
                          Color tint, int order) {
    SceneObject& o = parent.CreateChild(name);
    o.SetLocalPosition({at.X, at.Y, 0.0f});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetColor(tint);
    r.SetSortingOrder(order);
    return r;
}

UiLabel& AddLabel(UiNode& parent, const char* name, const char* text, Vec2 center, Vec2 size, int px,
                  bool bold, Color color, TextAlign align) {
    auto& l = parent.CreateChild<UiLabel>(name);
    l.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    l.SetAnchoredPosition(center);
    l.SetSizeDelta(size);
    l.SetText(text);
    l.SetFontSize(px);
    l.SetBold(bold);
    l.SetColor(color);
    l.SetAlignment(align);
    return l;
}

// Turns its object slowly, so the window shows the loop running.
class Spin : public Behaviour {
public:
    void OnUpdate(float dt) override { Object().SetLocalRotation(Object().LocalRotation() + 20.0f * dt); }
};

}  // namespace

void Build(Scene& scene) {
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetLocalPosition({DemoWidth / 2.0f, DemoHeight / 2.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(DemoHeight / 2.0f);
    camera.SetBackgroundColor(Background);

    SceneObject& world = scene.CreateObject("World");
    auto square = Sprite::Create(RoundedSquare(32, 0.5f), 1.0f);
    auto panelTexture = RoundedSquare(2 * PanelRadius + 4, static_cast<float>(PanelRadius));
    float border = static_cast<float>(PanelRadius + 1);
    auto panel = Sprite::Create(panelTexture, 1.0f, {border, border, border, border});

    SpriteRenderer& sliced = AddSprite(world, "Panel", panel, PanelCenter, PanelColor, 0);
    sliced.SetDrawMode(SpriteDrawMode::Sliced);
    sliced.SetSize(PanelSize);
    AddSprite(world, "Tinted", square, TintedCenter, TintedColor, 1);
    SpriteRenderer& rotated =
        AddSprite(world, "Rotated", square, RotatedCenter, {1.0f, 0.85f, 0.2f, 1.0f}, 2);
    rotated.Object().SetLocalRotation(RotatedDegrees);

    // A parent at twice the size carrying two children: transforms go through the hierarchy; the
    // later child has the lower order and draws underneath.
    SceneObject& group = world.CreateChild("Group");
    group.SetLocalPosition({180.0f, 220.0f, 0.0f});
    group.SetLocalScale({2.0f, 2.0f, 1.0f});
    AddSprite(group, "Front", square, {-10.0f, 0.0f}, {0.3f, 0.6f, 1.0f, 1.0f}, 5);
    AddSprite(group, "Back", square, {10.0f, 0.0f}, {0.9f, 0.4f, 0.9f, 1.0f}, 3);

    // A small sliced panel in the middle of the big one, turning while the demo runs.
    SpriteRenderer& badge = AddSprite(world, "Badge", panel, PanelCenter, {1.0f, 1.0f, 1.0f, 0.85f}, 1);
    badge.SetDrawMode(SpriteDrawMode::Sliced);
    badge.SetSize({60.0f, 36.0f});
    badge.Object().AddComponent<Spin>();

    SceneObject& hud = scene.CreateObject("Hud");
    auto& canvas = hud.AddComponent<UiCanvas>();
    UiNode& root = canvas.Root();
    auto uiPanel = Sprite::Create(panelTexture, 100.0f, {border, border, border, border});

    UiLabel& title = AddLabel(root, "Title", TitleText, TitleCenter, {300.0f, 30.0f}, 22, true,
                              {1.0f, 1.0f, 1.0f, 1.0f}, TextAlign::Center);
    title.SetShadow({0.0f, 0.0f, 0.0f, 0.55f}, {0.0f, -2.0f});

    auto& button = root.CreateChild<UiImage>("Button");
    button.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    button.SetAnchoredPosition({180.0f, 90.0f});
    button.SetSizeDelta({190.0f, 52.0f});
    button.SetSprite(uiPanel);
    button.SetType(UiImageType::Sliced);
    button.SetColor({0.98f, 0.78f, 0.25f, 1.0f});
    auto& text = AddLabel(button, "ButtonText", "Play again", {0.0f, 0.0f}, {190.0f, 52.0f}, 18, true,
                          {0.1f, 0.1f, 0.12f, 1.0f}, TextAlign::Center);
    text.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});

    AddLabel(root, "Left", "left", {180.0f, 30.0f}, {300.0f, 20.0f}, 14, false, {0.7f, 0.75f, 0.8f, 1.0f},
             TextAlign::Left);
    AddLabel(root, "Right", "right", {180.0f, 30.0f}, {300.0f, 20.0f}, 14, false, {0.7f, 0.75f, 0.8f, 1.0f},
             TextAlign::Right);
}

}  // namespace tilewick::platform::DemoScene
