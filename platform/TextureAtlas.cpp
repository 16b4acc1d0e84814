#include "platform/TextureAtlas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tilewick::platform {

namespace {

constexpr int Unit = TextureAtlas::Padding;
// The white block: one level-3 texel of opaque white.
constexpr int WhiteSide = Unit;

// Grid units of a picture's cell: the picture rounded up to the grid, plus padding on both sides.
int CellUnits(int texels) {
    return (texels + Unit - 1) / Unit + 2;
}

}  // namespace

// A shelf packer over grid units: shelves stacked bottom up, each a row of slots, used or free.
struct TextureAtlas::Page {
    struct Slot {
        int X = 0;
        int Width = 0;
        bool Used = false;
    };
    struct Shelf {
        int Y = 0;
        int Height = 0;
        std::vector<Slot> Slots;
    };

    std::shared_ptr<platform::Texture> Texture;
    int Units = 0;  // the page's side in grid units
    std::vector<Shelf> Shelves;
    int Regions = 0;  // held regions, the white block not counted

    bool Place(int width, int height, int& x, int& y) {
        // A shelf of about the right height first, then a new shelf, then any shelf tall enough.
        if (TakeFromShelves(width, height, height + height / 2 + 1, x, y)) return true;
        const int top = Shelves.empty() ? 0 : Shelves.back().Y + Shelves.back().Height;
        if (top + height <= Units) {
            Shelves.push_back({top, height, {{0, Units, false}}});
            if (TakeSlot(Shelves.back(), width, x)) {
                y = top;
                return true;
            }
        }
        return TakeFromShelves(width, height, Units, x, y);
    }

    // A slot on the lowest shelf from height to maxHeight units tall with room for width units.
    bool TakeFromShelves(int width, int height, int maxHeight, int& x, int& y) {
        for (Shelf& shelf : Shelves) {
            if (shelf.Height < height || shelf.Height > maxHeight) continue;
            if (TakeSlot(shelf, width, x)) {
                y = shelf.Y;
                return true;
            }
        }
        return false;
    }

    static bool TakeSlot(Shelf& shelf, int width, int& x) {
        for (size_t i = 0; i < shelf.Slots.size(); ++i) {
            Slot& slot = shelf.Slots[i];
            if (slot.Used || slot.Width < width) continue;
            x = slot.X;
            if (slot.Width > width) {
                Slot rest{slot.X + width, slot.Width - width, false};
                slot.Width = width;
                slot.Used = true;
                shelf.Slots.insert(shelf.Slots.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
            } else {
                slot.Used = true;
            }
            return true;
        }
        return false;
    }

    void Free(int x, int y) {
        auto shelf = std::find_if(Shelves.begin(), Shelves.end(), [y](const Shelf& s) { return s.Y == y; });
        if (shelf == Shelves.end()) return;
        auto& slots = shelf->Slots;
        auto slot = std::find_if(slots.begin(), slots.end(), [x](const Slot& s) { return s.X == x; });
        if (slot == slots.end() || !slot->Used) return;
        slot->Used = false;
        // Merge with free neighbours.
        if (slot + 1 != slots.end() && !(slot + 1)->Used) {
            slot->Width += (slot + 1)->Width;
            slots.erase(slot + 1);
        }
        if (slot != slots.begin() && !(slot - 1)->Used) {
            (slot - 1)->Width += slot->Width;
            slots.erase(slot);
        }
        // Empty shelves at the top go, so a later shelf can take any height.
        while (!Shelves.empty() && Shelves.back().Slots.size() == 1 && !Shelves.back().Slots[0].Used)
            Shelves.pop_back();
    }
};

int TextureAtlas::PageSideFor(int width, int height, int maxSide) {
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    const double wanted =
        static_cast<double>(MinPageSide) * MinPageSide * pixels / (ReferenceScreenPixels * ScreenPixelsSlack);
    int side = MinPageSide;
    while (static_cast<double>(side) * side < wanted && side <= maxSide / 2) side *= 2;
    return side;
}

void TextureAtlas::SetPageSide(int side) {
    _pageSide = std::max(Unit, side / Unit * Unit);
}

TextureAtlas::~TextureAtlas() {
    for (const auto& page : _pages) page->Texture->Destroy();
}

std::shared_ptr<AtlasRegion> TextureAtlas::Allocate(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    const int w = CellUnits(width);
    const int h = CellUnits(height);
    const int units = _pageSide / Unit;
    if (w > units || h > units) return nullptr;
    ++_allocations;
    int x = 0;
    int y = 0;
    for (const auto& page : _pages) {
        if (page->Texture->Destroyed()) continue;
        if (page->Place(w, h, x, y)) {
            ++page->Regions;
            return std::make_shared<AtlasRegion>(page, this, x, y, width, height);
        }
    }
    auto page = std::make_shared<Page>();
    page->Units = units;
    page->Texture = Texture::CreatePage(_pageSide, _pageSide, Levels);
    int wx = 0;
    int wy = 0;
    page->Place(CellUnits(WhiteSide), CellUnits(WhiteSide), wx, wy);
    const std::vector<uint8_t> white(static_cast<size_t>(WhiteSide * WhiteSide) * 4, 255);
    page->Texture->Write(wx * Unit + Unit, wy * Unit + Unit, WhiteSide, WhiteSide, white);
    page->Texture->SetWhiteTexel({static_cast<float>(wx * Unit + Unit) + WhiteSide / 2.0f,
                                  static_cast<float>(wy * Unit + Unit) + WhiteSide / 2.0f});
    page->Place(w, h, x, y);
    ++page->Regions;
    _pages.push_back(page);
    return std::make_shared<AtlasRegion>(page, this, x, y, width, height);
}

const std::shared_ptr<Texture>& TextureAtlas::PageTexture(size_t index) const {
    return _pages[index]->Texture;
}

void TextureAtlas::Drop(const Page* page) {
    auto it = std::find_if(_pages.begin(), _pages.end(), [page](const auto& p) { return p.get() == page; });
    if (it == _pages.end()) return;
    (*it)->Texture->Destroy();
    _pages.erase(it);
}

AtlasRegion::AtlasRegion(std::shared_ptr<TextureAtlas::Page> page, TextureAtlas* atlas, int unitX, int unitY,
                         int width, int height)
    : _page(std::move(page)),
      _texture(_page->Texture),
      _atlas(atlas),
      _unitX(unitX),
      _unitY(unitY),
      _width(width),
      _height(height) {}

AtlasRegion::~AtlasRegion() {
    Release();
}

Rect AtlasRegion::Bounds() const {
    return {static_cast<float>(_unitX * Unit + Unit), static_cast<float>(_unitY * Unit + Unit),
            static_cast<float>(_width), static_cast<float>(_height)};
}

bool AtlasRegion::Write(std::span<const uint8_t> rgba, Edge edge) {
    if (!_page || rgba.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) return false;
    // The whole cell: the picture, and around it the colour of its nearest edge texel, with that
    // texel's alpha on the ring next to a clamped picture and alpha 0 everywhere else.
    const int ring = edge == Edge::Clamp ? 1 : 0;
    const int cellW = CellUnits(_width) * Unit;
    const int cellH = CellUnits(_height) * Unit;
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    return _texture->Fill(_unitX * Unit, _unitY * Unit, cellW, cellH, [&](int y, std::span<uint8_t> texels) {
        const int py = y - Unit;
        const int sy = std::clamp(py, 0, _height - 1);
        const bool rowNear = std::abs(py - sy) <= ring;
        const uint8_t* row = &rgba[static_cast<size_t>(sy) * rowBytes];
        uint8_t* const out = texels.data();
        // The picture's own columns: its row, kept opaque only next to the picture.
        std::copy_n(row, rowBytes, out + static_cast<size_t>(Unit) * 4);
        if (!rowNear)
            for (int x = 0; x < _width; ++x) out[static_cast<size_t>(Unit + x) * 4 + 3] = 0;
        // The padding columns either side repeat the edge texels.
        const auto pad = [&](int x) {
            const int px = x - Unit;
            const int sx = std::clamp(px, 0, _width - 1);
            const uint8_t* src = &row[static_cast<size_t>(sx) * 4];
            uint8_t* dst = &out[static_cast<size_t>(x) * 4];
            std::copy_n(src, 3, dst);
            dst[3] = rowNear && std::abs(px - sx) <= ring ? src[3] : 0;
        };
        for (int x = 0; x < Unit; ++x) pad(x);
        for (int x = Unit + _width; x < cellW; ++x) pad(x);
    });
}

void TextureAtlas::MakeLevels() {
    for (const auto& page : _pages) page->Texture->MakeLevels();
}

void AtlasRegion::Release() {
    if (!_page) return;
    _page->Free(_unitX, _unitY);
    if (--_page->Regions == 0) _atlas->Drop(_page.get());
    _page.reset();
}

}  // namespace tilewick::platform
