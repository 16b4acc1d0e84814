#include "core/Shapes.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tilewick::core::Shapes {
namespace {

// The table as plain constant data, so that nothing but a loop runs to read it: a picture has at most
// MaxRows rows, and the rows after its last are left empty.
constexpr size_t MaxRows = 5;
struct Row {
    std::string_view Id;
    std::string_view Family;
    double Weight;
    std::array<std::string_view, MaxRows> Art;
};

constexpr std::array ArtTable = std::to_array<Row>({
    {"dot", "dot", 1.5, {"#"}},
    {"bar2h", "bar2", 4, {"##"}},
    {"bar2v", "bar2", 4, {"#", "#"}},
    {"bar3h", "bar3", 4.5, {"###"}},
    {"bar3v", "bar3", 4.5, {"#", "#", "#"}},
    {"bar4h", "bar4", 3.5, {"####"}},
    {"bar4v", "bar4", 3.5, {"#", "#", "#", "#"}},
    {"bar5h", "bar5", 2, {"#####"}},
    {"bar5v", "bar5", 2, {"#", "#", "#", "#", "#"}},
    {"square2", "square2", 5, {"##", "##"}},
    {"square3", "square3", 1.5, {"###", "###", "###"}},
    {"rect3x2", "rect", 2.5, {"###", "###"}},
    {"rect2x3", "rect", 2.5, {"##", "##", "##"}},
    {"corner-tl", "corner", 1.5, {"##", "#."}},
    {"corner-tr", "corner", 1.5, {"##", ".#"}},
    {"corner-bl", "corner", 1.5, {"#.", "##"}},
    {"corner-br", "corner", 1.5, {".#", "##"}},
    {"t-up", "t", 2.2, {"###", ".#."}},
    {"t-down", "t", 2.2, {".#.", "###"}},
    {"t-left", "t", 2.2, {".#", "##", ".#"}},
    {"t-right", "t", 2.2, {"#.", "##", "#."}},
    {"s-h", "sz", 1.8, {".##", "##."}},
    {"s-v", "sz", 1.8, {"#.", "##", ".#"}},
    {"z-h", "sz", 1.8, {"##.", ".##"}},
    {"z-v", "sz", 1.8, {".#", "##", "#."}},
    {"l-0", "lj", 2, {"#.", "#.", "##"}},
    {"l-90", "lj", 2, {"###", "#.."}},
    {"l-180", "lj", 2, {"##", ".#", ".#"}},
    {"l-270", "lj", 2, {"..#", "###"}},
    {"j-0", "lj", 2, {".#", ".#", "##"}},
    {"j-90", "lj", 2, {"#..", "###"}},
    {"j-180", "lj", 2, {"##", "#.", "#."}},
    {"j-270", "lj", 2, {"###", "..#"}},
    {"bigL-tl", "bigL", 1.8, {"###", "#..", "#.."}},
    {"bigL-tr", "bigL", 1.8, {"###", "..#", "..#"}},
    {"bigL-bl", "bigL", 1.8, {"#..", "#..", "###"}},
    {"bigL-br", "bigL", 1.8, {"..#", "..#", "###"}},
});

Entry EntryOf(const Row& row) {
    std::vector<std::string> art;
    for (std::string_view line : row.Art) {
        if (line.empty()) break;
        art.emplace_back(line);
    }
    return Entry(std::string(row.Id), std::string(row.Family), row.Weight, std::move(art));
}

struct Catalogue {
    std::vector<std::unique_ptr<ShapeDef>> owned;
    std::vector<const ShapeDef*> all;
};

Catalogue Build() {
    Catalogue catalogue;
    for (const Row& row : ArtTable) {
        catalogue.owned.push_back(Parse(EntryOf(row)));
        catalogue.all.push_back(catalogue.owned.back().get());
    }
    return catalogue;
}

const Catalogue& TheCatalogue() {
    static const Catalogue catalogue = Build();
    return catalogue;
}

}  // namespace

std::span<const ShapeDef* const> All() {
    return TheCatalogue().all;
}

const ShapeDef* Find(std::string_view id) {
    for (const ShapeDef* shape : All()) {
        if (shape->Id == id) return shape;
    }
    return nullptr;
}

std::unique_ptr<ShapeDef> Parse(const Entry& entry) {
    const auto height = static_cast<int32_t>(entry.Art.size());
    int32_t width = 0;
    std::vector<Cell> cells;
    for (int32_t r = 0; r < height; ++r) {
        const std::string& row = entry.Art[static_cast<size_t>(r)];
        width = std::max(width, static_cast<int32_t>(row.size()));
        for (int32_t c = 0; c < static_cast<int32_t>(row.size()); ++c) {
            if (row[static_cast<size_t>(c)] == '#') cells.emplace_back(c, r);
        }
    }
    if (cells.empty()) throw std::logic_error("Shape '" + entry.Id + "' has no filled cells");
    return std::make_unique<ShapeDef>(entry.Id, entry.Family, std::move(cells), width, height, entry.Weight);
}

}  // namespace tilewick::core::Shapes
