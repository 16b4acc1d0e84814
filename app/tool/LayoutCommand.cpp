// layout: print every measure of the game's layout for one screen, as one compact JSON object, then the
// drag's gain and the screen background, with --block-px the corner radius of a block of that side, and
// last the palette's opaque named colours (what the web page draws its own screens in).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "app/tool/Command.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"
#include "game/Drag.h"
#include "game/Layout.h"
#include "game/Palette.h"
#include "game/Pixmap.h"

namespace tilewick::tool {
namespace {

void Point(JsonOut& j, const char* key, const platform::Vec2& p) {
    j.Key(key).BeginObject().Key("x").Float(p.X).Key("y").Float(p.Y).EndObject();
}

// "#rrggbb" in lower case, each channel converted to a byte as the sprites' pixels are.
std::string HexColor(const platform::Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Pixmap::ToByte(c.R), Pixmap::ToByte(c.G),
                  Pixmap::ToByte(c.B));
    return text;
}

// The palette's named colours that have no transparency, in the palette's order.
void NamedColors(JsonOut& j) {
    j.Key("Palette").BeginObject();
    j.Key("Bg").String(HexColor(Palette::Bg));
    j.Key("BgAccent").String(HexColor(Palette::BgAccent));
    j.Key("BoardBg").String(HexColor(Palette::BoardBg));
    j.Key("BoardBorder").String(HexColor(Palette::BoardBorder));
    j.Key("CellEmpty").String(HexColor(Palette::CellEmpty));
    j.Key("Text").String(HexColor(Palette::Text));
    j.Key("TextDim").String(HexColor(Palette::TextDim));
    j.Key("TextFaint").String(HexColor(Palette::TextFaint));
    j.Key("Accent").String(HexColor(Palette::Accent));
    j.Key("AccentInk").String(HexColor(Palette::AccentInk));
    j.Key("Success").String(HexColor(Palette::Success));
    j.EndObject();
}

// Keys in the layout's field order, then the fields that do not depend on the screen (appended after
// the layout's, so that the layout's text stays a prefix).
std::string LayoutJson(const Layout& l, std::optional<int32_t> blockPx) {
    JsonOut j;
    j.BeginObject();
    j.Key("ScreenWidth").Int(l.ScreenWidth);
    j.Key("ScreenHeight").Int(l.ScreenHeight);
    j.Key("Safe").BeginObject();
    j.Key("x").Float(l.Safe.X).Key("y").Float(l.Safe.Y);
    j.Key("width").Float(l.Safe.Width).Key("height").Float(l.Safe.Height);
    j.EndObject();
    j.Key("Dp").Float(l.Dp);
    j.Key("Cell").Float(l.Cell);
    j.Key("CellGap").Float(l.CellGap);
    j.Key("BlockPx").Int(l.BlockPx);
    j.Key("BlockRadiusPx").Int(l.BlockRadiusPx);
    j.Key("BoardPadding").Float(l.BoardPadding);
    j.Key("GridSize").Float(l.GridSize);
    j.Key("BoardSize").Float(l.BoardSize);
    j.Key("TraySlotWidth").Float(l.TraySlotWidth);
    j.Key("TraySlotHeight").Float(l.TraySlotHeight);
    j.Key("DragLift").Float(l.DragLift);
    j.Key("CenterX").Float(l.CenterX);
    j.Key("BrandY").Float(l.BrandY);
    j.Key("HeaderY").Float(l.HeaderY);
    Point(j, "BoardCenter", l.BoardCenter);
    Point(j, "TrayCenter", l.TrayCenter);
    Point(j, "GridTopLeft", l.GridTopLeft);
    j.Key("DragSensitivity").Float(Drag::DragSensitivity);
    j.Key("ThemeColor").String(HexColor(Palette::Bg));
    if (blockPx) {
        j.Key("BlockRadiusPxFor").BeginObject().Key("blockPx").Int(*blockPx);
        j.Key("radiusPx").Int(Layout::BlockRadiusPxFor(*blockPx)).EndObject();
    }
    NamedColors(j);
    j.EndObject();
    return j.Str();
}

int RunLayout(std::span<const std::string> args) {
    std::set<std::string> names = ScreenOptions::Names();
    names.insert("--block-px");
    const Options options(args, names);
    const ScreenOptions screen = ScreenOptions::Read(options);
    const auto blockPx = options.I32("--block-px", Layout::MinBlockPx, ScreenOptions::MaxSide);
    const Layout layout = Layout::Compute(screen.Width, screen.Height, screen.Safe, screen.Dpi);
    std::printf("%s\n", LayoutJson(layout, blockPx).c_str());
    if (std::fflush(stdout) != 0) throw WorkError("cannot write to stdout");
    return 0;
}

const CommandRegistration registration{"layout", RunLayout};

}  // namespace
}  // namespace tilewick::tool
