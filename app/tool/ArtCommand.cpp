// art: rasterise the game's sprite set for one block size and radius into PNG files, with sprites.json
// listing each file's side, pixels per unit and nine-slice border; with --maskable, the accent block
// centred on squares of the screen background, as icons a launcher may crop to any shape.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/tool/Command.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/OutputFolder.h"
#include "game/Art.h"
#include "game/Palette.h"
#include "game/Pixmap.h"
#include "game/SpriteRaster.h"
#include "platform/Image.h"

namespace tilewick::tool {
namespace {

constexpr int32_t MinBlockPx = 8;  // the layout never draws smaller blocks
constexpr int32_t MaxSidePx = 1024;

// "a,b,c" of whole numbers in [min, max]; empty gives no entries. Repeats are kept once.
std::vector<int32_t> ReadList(const Options& options, const std::string& name, int32_t min, int32_t max) {
    std::vector<int32_t> values;
    const auto text = options.Text(name);
    if (!text || text->empty()) return values;
    std::string_view rest = *text;
    while (true) {
        const size_t comma = rest.find(',');
        const auto value = ParseI32(rest.substr(0, comma));
        if (!value || *value < min || *value > max) {
            throw UsageError(name + " expects a comma-separated list of integers from " +
                             std::to_string(min) + " to " + std::to_string(max) + ", got '" + *text + "'");
        }
        if (std::find(values.begin(), values.end(), *value) == values.end()) values.push_back(*value);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

// The accent block of side blockPx and corner radius radiusPx in the middle of a side x side square of
// the screen background, its anti-aliased edge blended onto the background; top row first.
platform::Image AccentBlockOnBackground(int32_t side, int32_t blockPx, int32_t radiusPx) {
    const Pixmap block = SpriteRaster::DrawBlock(blockPx, radiusPx, Palette::Accent);
    const platform::Color& bg = Palette::Bg;
    const int32_t margin = (side - blockPx) / 2;
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    for (int32_t row = 0; row < side; ++row) {
        const int32_t y = side - 1 - row - margin;  // the block's rows count from its bottom
        for (int32_t x = 0; x < side; ++x) {
            const int32_t bx = x - margin;
            const bool inside = bx >= 0 && bx < blockPx && y >= 0 && y < blockPx;
            const auto px = inside ? block.At(bx, y) : std::array<uint8_t, 4>{0, 0, 0, 0};
            const float a = static_cast<float>(px[3]) / 255.0f;
            const auto over = [a](uint8_t c, float under) {
                return static_cast<float>(c) / 255.0f * a + under * (1 - a);
            };
            rgba.push_back(Pixmap::ToByte(over(px[0], bg.R)));
            rgba.push_back(Pixmap::ToByte(over(px[1], bg.G)));
            rgba.push_back(Pixmap::ToByte(over(px[2], bg.B)));
            rgba.push_back(255);
        }
    }
    return platform::Image(side, side, std::move(rgba));
}

void WritePicture(const platform::Image& image, const std::filesystem::path& path) {
    if (!image.WritePng(path.string())) throw WorkError("cannot write " + path.string());
}

class SpriteWriter {
public:
    explicit SpriteWriter(std::filesystem::path dir) : _dir(std::move(dir)) {
        _json.BeginObject().Key("sprites").BeginArray();
    }

    // The sprite's picture as it appears on screen: its rectangle of the texture (rows stored bottom
    // first) flipped top first.
    void Write(const std::string& file, const Art::SpritePtr& sprite) {
        if (!sprite) throw WorkError("no sprite drawn for " + file);
        const auto& texture = *sprite->Texture();
        const platform::Rect rect = sprite->TextureRect();
        const int side = static_cast<int>(rect.Width);
        const auto pixels = texture.Pixels(0);
        const size_t textureRow = static_cast<size_t>(texture.Width()) * 4;
        const size_t row = static_cast<size_t>(side) * 4;
        const auto left = static_cast<size_t>(rect.X) * 4;
        const auto bottom = static_cast<size_t>(rect.Y);
        std::vector<uint8_t> topFirst(row * static_cast<size_t>(side));
        for (size_t y = 0; y < static_cast<size_t>(side); ++y) {
            const size_t from = (bottom + static_cast<size_t>(side) - 1 - y) * textureRow + left;
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), row,
                        topFirst.begin() + static_cast<std::ptrdiff_t>(y * row));
        }
        WritePicture(platform::Image(side, side, std::move(topFirst)), _dir / file);

        const platform::SpriteBorder b = sprite->Border();
        _json.BeginObject().Key("file").String(file).Key("side").Int(side);
        _json.Key("pixelsPerUnit").Float(sprite->PixelsPerUnit());
        _json.Key("border").BeginArray().Float(b.Left).Float(b.Bottom).Float(b.Right).Float(b.Top).EndArray();
        _json.EndObject();
    }

    void Finish() {
        _json.EndArray().EndObject();
        const std::filesystem::path path = _dir / "sprites.json";
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        if (!f) throw WorkError("cannot write " + path.string());
        const std::string text = _json.Str() + "\n";
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (std::fclose(f) != 0 || !written) throw WorkError("cannot write " + path.string());
    }

private:
    std::filesystem::path _dir;
    JsonOut _json;
};

int RunArt(std::span<const std::string> args) {
    const Options options(args, {"--block-px", "--radius", "--panels", "--icons", "--maskable", "--out"});
    const auto blockPx = options.I32("--block-px", MinBlockPx, MaxSidePx);
    if (!blockPx) throw Options::Missing("--block-px");
    const auto radius = options.I32("--radius", 0, MaxSidePx);
    if (!radius) throw Options::Missing("--radius");
    const std::vector<int32_t> panels = ReadList(options, "--panels", 0, MaxSidePx);
    const std::vector<int32_t> icons = ReadList(options, "--icons", 1, MaxSidePx);
    // The block fits on each square.
    const std::vector<int32_t> maskable = ReadList(options, "--maskable", *blockPx, MaxSidePx);
    const std::filesystem::path dir = OutputFolder(options);

    Art art;
    art.Build(*blockPx, *radius);
    SpriteWriter writer(dir);
    for (size_t i = 0; i < art.Blocks().size(); ++i)
        writer.Write("block-" + std::to_string(i + 1) + ".png", art.Blocks()[i]);
    writer.Write("white.png", art.White());
    for (const int32_t r : panels) {
        writer.Write("world-panel-" + std::to_string(r) + ".png", art.WorldPanel(r));
        writer.Write("ui-panel-" + std::to_string(r) + ".png", art.UiPanel(r));
    }
    for (const int32_t s : icons) {
        writer.Write("speaker-on-" + std::to_string(s) + ".png", art.SpeakerIcon(s, true));
        writer.Write("speaker-off-" + std::to_string(s) + ".png", art.SpeakerIcon(s, false));
    }
    writer.Finish();
    for (const int32_t side : maskable)
        WritePicture(AccentBlockOnBackground(side, *blockPx, *radius),
                     dir / ("maskable-" + std::to_string(side) + ".png"));
    return 0;
}

const CommandRegistration registration{"art", RunArt};

}  // namespace
}  // namespace tilewick::tool
