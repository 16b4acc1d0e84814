// find-all-clear: searches a seed's game for a line of play that ends in an all-clear and prints the
// position one move before it, in the form the whole-game all-clear test starts from.
//
//     build/bin/find-all-clear [--seed S] [--palette N]
//
// The line is found by a beam search over copies of the game (AllClearSearch.h); it can take a minute.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/tools/AllClearSearch.h"
#include "core/GameState.h"

namespace {

constexpr int32_t DefaultPalette = 7;
constexpr uint32_t DefaultSeed = 1;

struct Arguments {
    uint32_t Seed = DefaultSeed;
    int32_t Palette = DefaultPalette;
};

std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        char* end = nullptr;
        const unsigned long value = std::strtoul(argv[i + 1], &end, 10);
        if (*end != '\0') return std::nullopt;
        if (name == "--seed") {
            arguments.Seed = static_cast<uint32_t>(value);
        } else if (name == "--palette" && value >= 1) {
            arguments.Palette = static_cast<int32_t>(value);
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0) return std::nullopt;
    return arguments;
}

void PrintPosition(const tilewick::core::GameState& game) {
    std::printf("board\n");
    for (size_t row = 0; row < 8; ++row) {
        for (size_t col = 0; col < 8; ++col) {
            const int32_t cell = game.Board()[row * 8 + col];
            std::putchar(cell == 0 ? '.' : static_cast<char>('0' + cell));
        }
        std::putchar('\n');
    }
    for (size_t slot = 0; slot < game.Hand().size(); ++slot) {
        const std::optional<tilewick::core::Piece>& piece = game.Hand()[slot];
        if (piece) {
            std::printf("slot %zu: %s colour %d\n", slot, piece->Shape()->Id.c_str(), piece->Color());
        } else {
            std::printf("slot %zu: empty\n", slot);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = Parse(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: find-all-clear [--seed S] [--palette N]\n");
        return 2;
    }
    tilewick::core::GameState game(arguments->Seed, arguments->Palette);
    const auto moves = tilewick::tools::FindAllClear(game);
    if (!moves) {
        std::fprintf(stderr, "no all-clear found for seed %u\n", arguments->Seed);
        return 1;
    }
    for (size_t i = 0; i + 1 < moves->size(); ++i)
        game.Place((*moves)[i].Slot, (*moves)[i].Col, (*moves)[i].Row);
    std::printf("seed %u, palette %d: after %zu moves, one move before an all-clear\n", arguments->Seed,
                arguments->Palette, moves->size() - 1);
    PrintPosition(game);
    const tilewick::tools::Placement last = moves->back();
    const std::optional<tilewick::core::MoveResult> move = game.Place(last.Slot, last.Col, last.Row);
    std::printf("last move: slot %d, col %d, row %d clears %zu cells\n", last.Slot, last.Col, last.Row,
                move->Clears->Cells.size());
    return 0;
}
