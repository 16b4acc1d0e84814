// layout: print every measure of the game's layout for one screen, as one compact JSON object.
#include <cstdio>
#include <string>

#include "app/tool/Command.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"
#include "game/Layout.h"

namespace tilewick::tool {
namespace {

void Point(JsonOut& j, const char* key, const platform::Vec2& p) {
    j.Key(key).BeginObject().Key("x").Float(p.X).Key("y").Float(p.Y).EndObject();
}

// Keys in the layout's field order.
std::string LayoutJson(const Layout& l) {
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
    j.EndObject();
    return j.Str();
}

int RunLayout(std::span<const std::string> args) {
    const Options options(args, ScreenOptions::Names());
    const ScreenOptions screen = ScreenOptions::Read(options);
    const Layout layout = Layout::Compute(screen.Width, screen.Height, screen.Safe, screen.Dpi);
    std::printf("%s\n", LayoutJson(layout).c_str());
    if (std::fflush(stdout) != 0) throw WorkError("cannot write to stdout");
    return 0;
}

const CommandRegistration registration{"layout", RunLayout};

}  // namespace
}  // namespace tilewick::tool
