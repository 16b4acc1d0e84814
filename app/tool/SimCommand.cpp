// sim: play many games in one process and report figures plus a signature of every trajectory.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "app/tool/Command.h"
#include "app/tool/GameRun.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/PolicySource.h"
#include "core/GameState.h"
#include "platform/Fnv1a.h"

namespace tilewick::tool {
namespace {

constexpr int32_t Palette = 7;
constexpr uint32_t DefaultSeed = 1;

// The signature's 16 lower-case hex digits.
std::string Hex(const platform::Fnv1a& hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

struct Spread {
    double Mean = 0;
    double Max = 0;
};

Spread SpreadOf(const std::vector<double>& values) {
    if (values.empty()) return {};
    return {std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size()),
            *std::max_element(values.begin(), values.end())};
}

// Median of a sorted list (mean of the two middle values for an even count).
double Median(const std::vector<double>& sorted) {
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

// Nearest-rank 90th percentile of a sorted list.
double P90(const std::vector<double>& sorted) {
    const auto rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(sorted.size())));
    return sorted[std::max<size_t>(rank, 1) - 1];
}

int RunSim(std::span<const std::string> args) {
    using Clock = std::chrono::steady_clock;
    const Options options(args, {"--games", "--seed", "--policy"});
    const auto games = options.I32("--games", 1, INT32_MAX);
    if (!games) throw Options::Missing("--games");
    const uint32_t seed = options.U32("--seed").value_or(DefaultSeed);
    const Policy policy = Policy::Parse(options.Text("--policy").value_or("first"), "--policy", true);

    platform::Fnv1a signature;
    std::vector<double> scores;
    std::vector<double> newGameMicros;
    GameRunTimes times;
    int64_t lines = 0;
    int32_t lastUid = 0;  // serial numbers keep counting across the games of the run
    for (int32_t i = 0; i < *games; ++i) {
        const auto index = static_cast<uint32_t>(i);
        const auto start = Clock::now();
        core::GameState game(seed + index, Palette, lastUid);
        newGameMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        PolicySource source(policy.ForGame(index));
        RunGame(
            game, source, DefaultMaxMoves,
            [&signature](const std::string& line) {
                signature.Add(line);
                signature.Add("\n");
            },
            &times);
        scores.push_back(game.Score());
        lines += game.Lines();
        lastUid = game.LastUid();
    }

    std::vector<double> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    const double count = static_cast<double>(*games);
    const auto moves = static_cast<int64_t>(times.MoveMicros.size());
    const Spread perMove = SpreadOf(times.MoveMicros);
    const Spread perNewGame = SpreadOf(newGameMicros);

    JsonOut json;
    json.BeginObject()
        .Key("games")
        .Int(*games)
        .Key("moves")
        .Int(moves)
        .Key("score")
        .BeginObject()
        .Key("mean")
        .Double(std::accumulate(scores.begin(), scores.end(), 0.0) / count)
        .Key("median")
        .Double(Median(sorted))
        .Key("p90")
        .Double(P90(sorted))
        .Key("max")
        .Double(sorted.back())
        .EndObject()
        .Key("movesPerGame")
        .Double(static_cast<double>(moves) / count)
        .Key("linesPerGame")
        .Double(static_cast<double>(lines) / count)
        .Key("microsPerMove")
        .BeginObject()
        .Key("mean")
        .Double(perMove.Mean)
        .Key("max")
        .Double(perMove.Max)
        .EndObject()
        .Key("microsPerNewGame")
        .BeginObject()
        .Key("mean")
        .Double(perNewGame.Mean)
        .Key("max")
        .Double(perNewGame.Max)
        .EndObject()
        .Key("signature")
        .String(Hex(signature))
        .EndObject();
    std::printf("%s\n", json.Str().c_str());
    if (std::fflush(stdout) != 0) throw WorkError("cannot write to stdout");
    return 0;
}

const CommandRegistration registration{"sim", RunSim};

}  // namespace
}  // namespace tilewick::tool
