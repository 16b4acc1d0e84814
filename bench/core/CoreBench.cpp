// Rules and generator costs: the worst tray generation must stay within 2 ms so a refill never drops a
// 144 Hz frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/BoardRules.h"
#include "core/GameState.h"
#include "core/Generator.h"
#include "core/Shapes.h"
#include "core/Solver.h"
#include "core/StartBoard.h"

using namespace tilewick::core;

namespace {

constexpr int32_t Palette = 7;

Board FromBits(Bitboard bits) {
    Board board{};
    for (int i = 0; i < 64; ++i) board[static_cast<size_t>(i)] = (bits >> i) & 1 ? 1 : 0;
    return board;
}

// Boards met in real games: every position reached by first-legal-move play over a few seeds, plus the
// crowded ones where rolls fail and every fallback runs.
std::vector<Board> GameBoards() {
    std::vector<Board> boards;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GameState game(seed, Palette);
        while (!game.IsOver()) {
            boards.push_back(game.Board());
            bool moved = false;
            for (int32_t slot = 0; slot < 3 && !moved; ++slot)
                for (int32_t row = 0; row < 8 && !moved; ++row)
                    for (int32_t col = 0; col < 8 && !moved; ++col)
                        moved = game.Place(slot, col, row).has_value();
        }
    }
    return boards;
}

// A checkerboard leaves only dots: every roll is rejected cheaply, then the fallback builds a tray.
const Bitboard Checkerboard = 0xAA55AA55AA55AA55ull;
// Crowded but playable: random trays fit alone yet often fail the full solver or the first-move check.
const Bitboard Crowded = 0xFFFF7FFBDFFEF7BFull & ~0x0000000000000C00ull;

void BM_CanPlaceAllHard(benchmark::State& state) {
    // No order succeeds: all six orders run their full depth-first search.
    const ShapeDef& dot = *Shapes::Find("dot");
    const ShapeDef& square3 = *Shapes::Find("square3");
    for (auto _ : state) benchmark::DoNotOptimize(Solver::CanPlaceAll(Checkerboard, dot, dot, square3));
}
BENCHMARK(BM_CanPlaceAllHard);

void BM_CanPlaceAllEmptyBoard(benchmark::State& state) {
    const ShapeDef& a = *Shapes::Find("square3");
    const ShapeDef& b = *Shapes::Find("bar5h");
    const ShapeDef& c = *Shapes::Find("bigL-br");
    for (auto _ : state) benchmark::DoNotOptimize(Solver::CanPlaceAll(0, a, b, c));
}
BENCHMARK(BM_CanPlaceAllEmptyBoard);

using DrawFn = Hand (*)(const Board&, Rng&, int32_t, PieceSerials&);

// One tray drawn per iteration, cycling through `boards`.
void DrawOver(benchmark::State& state, DrawFn draw, const std::vector<Board>& boards) {
    size_t i = 0;
    Rng rng(1);
    PieceSerials serials;
    for (auto _ : state) {
        benchmark::DoNotOptimize(draw(boards[i], rng, Palette, serials));
        i = (i + 1) % boards.size();
    }
    state.counters["boards"] = static_cast<double>(boards.size());
}

const std::vector<Board>& RealBoards() {
    static const std::vector<Board> boards = GameBoards();
    return boards;
}

void BM_DrawHandGameBoards(benchmark::State& state) {
    DrawOver(state, Generator::DrawHand, RealBoards());
}
BENCHMARK(BM_DrawHandGameBoards);

void BM_DrawOpeningHandGameBoards(benchmark::State& state) {
    DrawOver(state, Generator::DrawOpeningHand, RealBoards());
}
BENCHMARK(BM_DrawOpeningHandGameBoards);

void BM_DrawOpeningHandEveryFallback(benchmark::State& state) {
    // 200 rejected rolls, then DrawHand's 60 more, then the constructive fallback.
    DrawOver(state, Generator::DrawOpeningHand, {FromBits(Checkerboard)});
}
BENCHMARK(BM_DrawOpeningHandEveryFallback);

void BM_DrawOpeningHandCrowded(benchmark::State& state) {
    DrawOver(state, Generator::DrawOpeningHand, {FromBits(Crowded)});
}
BENCHMARK(BM_DrawOpeningHandCrowded);

void BM_DrawHandCrowded(benchmark::State& state) {
    DrawOver(state, Generator::DrawHand, {FromBits(Crowded)});
}
BENCHMARK(BM_DrawHandCrowded);

void BM_StartBoardGenerate(benchmark::State& state) {
    Rng rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(StartBoard::Generate(rng, Palette));
}
BENCHMARK(BM_StartBoardGenerate);

void BM_NewGame(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) {
        GameState game(seed++, Palette);
        benchmark::DoNotOptimize(game.Score());
    }
}
BENCHMARK(BM_NewGame);

void BM_GameStatePlace(benchmark::State& state) {
    // One placement including clears and, every third move, the refill; games restart off the clock.
    uint32_t seed = 1;
    GameState game(seed, Palette);
    for (auto _ : state) {
        if (game.IsOver()) {
            state.PauseTiming();
            game = GameState(++seed, Palette);
            state.ResumeTiming();
        }
        bool moved = false;
        for (int32_t slot = 0; slot < 3 && !moved; ++slot)
            for (int32_t row = 0; row < 8 && !moved; ++row)
                for (int32_t col = 0; col < 8 && !moved; ++col)
                    if (game.CanPlace(slot, col, row)) moved = game.Place(slot, col, row).has_value();
    }
}
BENCHMARK(BM_GameStatePlace);

}  // namespace

BENCHMARK_MAIN();
