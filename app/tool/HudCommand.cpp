// hud: build the heads-up display for one screen exactly as the game does and print its touch
// rectangles and its whole interface tree, in creation order, as one compact JSON object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "app/tool/Command.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"
#include "app/tool/SpriteLimit.h"
#include "game/Art.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "platform/Scene.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick::tool {
namespace {

// The side of the largest texture the HUD and its sprite set would draw for a layout; the tool refuses
// densities that would rasterise ever larger pictures (the game never meets them on a phone).
void Point(JsonOut& j, const char* key, platform::Vec2 p) {
    j.Key(key).BeginObject().Key("x").Float(p.X).Key("y").Float(p.Y).EndObject();
}

void RectJson(JsonOut& j, const char* key, const platform::Rect& r) {
    j.Key(key).BeginObject();
    j.Key("x").Float(r.X).Key("y").Float(r.Y).Key("width").Float(r.Width).Key("height").Float(r.Height);
    j.EndObject();
}

void ColorJson(JsonOut& j, const platform::Color& c) {
    j.Key("color").BeginArray().Float(c.R).Float(c.G).Float(c.B).Float(c.A).EndArray();
}

const char* AlignName(platform::TextAlign a) {
    switch (a) {
        case platform::TextAlign::Left:
            return "left";
        case platform::TextAlign::Right:
            return "right";
        case platform::TextAlign::Center:
        default:
            return "center";
    }
}

// The node and its subtree, parents before children, siblings in creation order.
void NodesJson(JsonOut& j, const platform::UiNode& node) {
    const platform::Rect r = node.LayoutRect();
    j.BeginObject();
    j.Key("path").String(node.Path());
    j.Key("kind").String(node.Kind());
    j.Key("active").Bool(node.Active());
    Point(j, "center", r.Center());
    Point(j, "size", r.Size());
    if (const auto* image = dynamic_cast<const platform::UiImage*>(&node)) {
        ColorJson(j, image->Color());
        j.Key("sliced").Bool(image->Type() == platform::UiImageType::Sliced);
    } else if (const auto* label = dynamic_cast<const platform::UiLabel*>(&node)) {
        ColorJson(j, label->Color());
        j.Key("text").String(label->Text());
        j.Key("fontSize").Int(label->FontSize());
        j.Key("bold").Bool(label->Bold());
        j.Key("align").String(AlignName(label->Alignment()));
        j.Key("shadow").Float(label->HasShadow() ? -label->ShadowOffset().Y : 0.0f);
    }
    j.EndObject();
    for (size_t i = 0; i < node.ChildCount(); ++i) NodesJson(j, node.Child(i));
}

std::string HudJson(const Hud& hud) {
    JsonOut j;
    j.BeginObject();
    j.Key("rects").BeginObject();
    RectJson(j, "NewGameRect", hud.NewGameRect());
    RectJson(j, "PlayAgainRect", hud.PlayAgainRect());
    RectJson(j, "SoundRect", hud.SoundRect());
    RectJson(j, "BrandRect", hud.BrandRect());
    RectJson(j, "UpdateRect", hud.UpdateRect());
    j.EndObject();
    j.Key("nodes").BeginArray();
    NodesJson(j, hud.Root());
    j.EndArray();
    j.EndObject();
    return j.Str();
}

int RunHud(std::span<const std::string> args) {
    std::set<std::string> valued = ScreenOptions::Names();
    valued.insert("--version-name");
    const Options options(args, valued);
    const ScreenOptions screen = ScreenOptions::Read(options);
    const Layout layout = Layout::Compute(screen.Width, screen.Height, screen.Safe, screen.Dpi);
    RequireDrawableSprites(layout, screen, "hud");

    // The HUD reads the version name and the locale's digit grouping; nothing is kept.
    const platform::InstalledServices services;

    platform::Scene scene;
    scene.SetScreenSize({static_cast<float>(screen.Width), static_cast<float>(screen.Height)});
    platform::SceneObject& root = scene.CreateObject("Tilewick");
    Art art;
    Hud hud(root);
    if (const auto name = options.Text("--version-name")) hud.SetVersionName(*name);
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    hud.Apply(layout, art);

    std::printf("%s\n", HudJson(hud).c_str());
    if (std::fflush(stdout) != 0) throw WorkError("cannot write to stdout");
    return 0;
}

const CommandRegistration registration{"hud", RunHud};

}  // namespace
}  // namespace tilewick::tool
