// One whole game from a cold start, for the cold-start benchmark (ColdStartBench.cpp): the game as
// BenchGame starts it, in a real window through SDL's renderer, its first frame the process's first,
// played by the tool's greedy policy through injected mouse drags with a player's pause between moves,
// on to the game-over card. Prints one line: the frames at which the firsts of a game showed (its
// first drop, clear and combo, the game-over card; -1 when one never came) and then every frame's
// main-thread CPU time in microseconds, the first frame's first:
//   drop <i> clear <i> combo <i> over <i> frames <n> <us> <us> ...
// Usage: tilewick-cold-game WIDTH HEIGHT DPI SEED
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/Policy.h"
#include "bench/e2e/BenchGame.h"
#include "game/CardFade.h"

namespace tilewick::bench {
namespace {

// Frames of the opening before the first move, and between moves: a quick player's pauses.
constexpr int OpeningFrames = 60;
constexpr int PauseFrames = 40;
// Frames after the last move: the card fades in and is ready.
constexpr int CardFrames = static_cast<int>(2 * CardFade::ReadyTime / FrameTime) + 60;
// A game the policy never ends is cut off here.
constexpr int MaxMoves = 2000;

struct Firsts {
    long long Drop = -1;
    long long Clear = -1;
    long long Combo = -1;
    long long Over = -1;
};

int PlayOneGame(int width, int height, float dpi, uint32_t seed) {
    std::vector<double> times;
    BenchGame game(seed, {width, height, dpi, true});
    game.KeepFrameTimes(&times);
    tool::Policy policy = tool::Policy::Parse("greedy", "policy", true);
    Firsts firsts;
    const auto mark = [&times](long long& first, bool now) {
        if (first < 0 && now) first = static_cast<long long>(times.size()) - 1;
    };
    game.Frames(OpeningFrames);
    for (int move = 0; move < MaxMoves && !game.Game().IsOver(); ++move) {
        const std::optional<tool::Move> next = policy.Choose(game.Game());
        if (!next) break;
        game.Play(next->Slot, next->Col, next->Row);
        mark(firsts.Drop, true);
        mark(firsts.Clear, game.Game().Lines() > 0);
        mark(firsts.Combo, game.Game().Combo() >= 2);
        mark(firsts.Over, game.Game().IsOver());
        game.Frames(PauseFrames);
    }
    game.Frames(CardFrames);
    std::printf("drop %lld clear %lld combo %lld over %lld frames %zu", firsts.Drop, firsts.Clear,
                firsts.Combo, firsts.Over, times.size());
    for (double t : times) std::printf(" %.1f", t * 1e6);
    std::printf("\n");
    return firsts.Over >= 0 ? 0 : 1;
}

}  // namespace
}  // namespace tilewick::bench

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT DPI SEED\n", argv[0]);
        return 2;
    }
    return tilewick::bench::PlayOneGame(std::atoi(argv[1]), std::atoi(argv[2]), std::strtof(argv[3], nullptr),
                                        static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
}
