/*
 * Checks the shape catalogue: its order, each shape's cells, weights and placement masks, and how
 * Parse turns a text picture into a shape. Masks number cells as row * 8 + column, and a shape's
 * Placements run through its origins row by row, from the top left to the last one that keeps it
 * on the board. Expected masks are written as hex where they lie in the top two rows and through
 * Bits elsewhere.
 */
#include "core/Shapes.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <stdexcept>

using namespace tilewick::core;

namespace {
const ShapeDef& Get(std::string_view id) {
    const ShapeDef* shape = Shapes::Find(id);
    EXPECT_NE(shape, nullptr) << id;
    return *shape;
}
// The one is widened to a Bitboard before the shift, because indices go up to 63 and a plain int
// is too narrow.
Bitboard Bits(std::initializer_list<int> indices) {
    Bitboard bits = 0;
    for (int i : indices) bits |= Bitboard{1} << i;
    return bits;
}
}  // namespace

TEST(Shapes, CatalogueIsTheThirtySevenShapesInTableOrder) {
    const std::vector<std::string> ids = {
        "dot",       "bar2h",   "bar2v",   "bar3h",   "bar3v",   "bar4h",     "bar4v",     "bar5h",
        "bar5v",     "square2", "square3", "rect3x2", "rect2x3", "corner-tl", "corner-tr", "corner-bl",
        "corner-br", "t-up",    "t-down",  "t-left",  "t-right", "s-h",       "s-v",       "z-h",
        "z-v",       "l-0",     "l-90",    "l-180",   "l-270",   "j-0",       "j-90",      "j-180",
        "j-270",     "bigL-tl", "bigL-tr", "bigL-bl", "bigL-br"};
    auto all = Shapes::All();
    // Stops the test on a size mismatch, which keeps the loop below from indexing past the end of
    // `all`.
    ASSERT_EQ(all.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(all[i]->Id, ids[i]);
    // The same objects on every enumeration.
    EXPECT_EQ(Shapes::All()[5], all[5]);
}

TEST(Shapes, PlacementCountsMatchBoundingBoxes) {
    size_t total = 0;
    for (const ShapeDef* shape : Shapes::All()) {
        // A shape of width W has 9 - W possible columns, and likewise for rows: bar2h, 2 by 1, has
        // 7 * 8 = 56.
        EXPECT_EQ(shape->Placements.size(), static_cast<size_t>((9 - shape->Width) * (9 - shape->Height)))
            << shape->Id;
        total += shape->Placements.size();
        // A cell lost over an edge or doubled up with another would lower the bit count.
        for (Bitboard mask : shape->Placements) EXPECT_EQ(std::popcount(mask), shape->Size()) << shape->Id;
    }
    EXPECT_EQ(total, 1597u);
}

TEST(Shapes, ExampleMasks) {
    const ShapeDef& dot = Get("dot");
    for (int i = 0; i < 64; ++i) EXPECT_EQ(dot.Placements[static_cast<size_t>(i)], Bitboard{1} << i);

    const ShapeDef& bar5h = Get("bar5h");
    ASSERT_EQ(bar5h.Placements.size(), 32u);
    EXPECT_EQ(bar5h.Placements[0], 0x1Fu);
    EXPECT_EQ(bar5h.Placements[1], 0x3Eu);
    // The last origin is column 3 of row 7, and 7 * 8 + 3 = 59.
    EXPECT_EQ(bar5h.Placements.back(), Bits({59, 60, 61, 62, 63}));

    const ShapeDef& bar5v = Get("bar5v");
    EXPECT_EQ(bar5v.Placements[0], Bits({0, 8, 16, 24, 32}));
    EXPECT_EQ(bar5v.Placements[1], Bits({1, 9, 17, 25, 33}));
    EXPECT_EQ(bar5v.Placements.back(), Bits({31, 39, 47, 55, 63}));

    EXPECT_EQ(Get("square2").Placements.front(), 0x303u);
    EXPECT_EQ(Get("square2").Placements.back(), Bits({54, 55, 62, 63}));
    EXPECT_EQ(Get("square3").Placements.front(), Bits({0, 1, 2, 8, 9, 10, 16, 17, 18}));
    // Bits 0, 1, 2 and 9: three cells on top and one below the middle.
    EXPECT_EQ(Get("t-up").Placements.front(), 0x207u);
    EXPECT_EQ(Get("corner-tl").Placements.front(), 0x103u);
    EXPECT_EQ(Get("l-90").Placements.front(), 0x107u);
}

TEST(Shapes, CellsAreInReadingOrder) {
    // Cells are {column, row}, listed row by row and left to right within a row.
    const std::vector<Cell> tUp = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
    EXPECT_EQ(Get("t-up").Cells, tUp);
    const std::vector<Cell> sV = {{0, 0}, {0, 1}, {1, 1}, {1, 2}};
    EXPECT_EQ(Get("s-v").Cells, sV);
}

TEST(Shapes, WeightsAndFamilies) {
    double total = 0;
    std::map<std::string, std::pair<int, double>> families;
    for (const ShapeDef* shape : Shapes::All()) {
        total += shape->Weight;
        families[shape->Family].first += 1;
        families[shape->Family].second += shape->Weight;
    }
    // Compared exactly, so even reordering the table may change the last digits and fail here.
    EXPECT_EQ(total, 86.19999999999999);  // the left-to-right double sum of the table
    const std::map<std::string, std::pair<int, double>> expected = {
        {"dot", {1, 1.5}},   {"bar2", {2, 8}},      {"bar3", {2, 9}},  {"bar4", {2, 7}},   {"bar5", {2, 4}},
        {"square2", {1, 5}}, {"square3", {1, 1.5}}, {"rect", {2, 5}},  {"corner", {4, 6}}, {"t", {4, 8.8}},
        {"sz", {4, 7.2}},    {"lj", {8, 16}},       {"bigL", {4, 7.2}}};
    // The lookup below adds a missing family as zeros; equal sizes here, with every expected entry
    // matching, also rule out an extra family.
    ASSERT_EQ(families.size(), expected.size());
    for (const auto& [family, countWeight] : expected) {
        EXPECT_EQ(families[family].first, countWeight.first) << family;
        EXPECT_NEAR(families[family].second, countWeight.second, 1e-9) << family;
    }
}

TEST(Shapes, ParseTakesTheLongestRowAsWidth) {
    // Rows may differ in length: a short row is empty on its right, while its leading dots still
    // push cells to the right.
    auto shape = Shapes::Parse(Shapes::Entry("odd", "odd", 1, {"#", "..#", ".#"}));
    EXPECT_EQ(shape->Width, 3);
    EXPECT_EQ(shape->Height, 3);
    const std::vector<Cell> cells = {{0, 0}, {2, 1}, {1, 2}};
    EXPECT_EQ(shape->Cells, cells);
    EXPECT_EQ(shape->Placements.size(), 36u);
}

TEST(Shapes, ParseRejectsAPictureWithoutCells) {
    try {
        // A picture of dots alone must throw, and the message must carry the shape's id.
        Shapes::Parse(Shapes::Entry("ghost", "ghost", 1, {"..", ".."}));
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Shape 'ghost' has no filled cells");
    }
}
