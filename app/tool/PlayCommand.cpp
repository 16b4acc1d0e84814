// play: replay a game from a seed, one JSON line per event.
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/tool/Command.h"
#include "app/tool/GameRun.h"
#include "app/tool/Options.h"
#include "app/tool/PolicySource.h"
#include "core/GameState.h"

namespace tilewick::tool {
namespace {

constexpr int32_t DefaultPalette = 7;

// Moves from a "s,c,r;s,c,r;..." list, in order.
class ListSource : public MoveSource {
public:
    explicit ListSource(std::vector<Move> moves) : _moves(std::move(moves)) {}
    // Ignores the game state: moves come out as listed, legal or not, until the list runs out.
    std::optional<Move> Next(const core::GameState&) override {
        if (_next >= _moves.size()) return std::nullopt;
        return _moves[_next++];
    }

private:
    std::vector<Move> _moves;
    size_t _next = 0;
};

// "0,3,4;1,0,0" gives two moves and empty text gives none. A trailing ';' is accepted because the
// loop ends there, but an empty item, as in ";;", throws.
std::vector<Move> ParseMoves(const std::string& text) {
    std::vector<Move> moves;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        std::optional<int32_t> parts[3];
        size_t from = 0;
        for (int i = 0; i < 3; ++i) {
            // The third part runs to the end of the item, so "1,2,3,4" leaves "3,4", which
            // ParseI32 refuses.
            const size_t comma = i < 2 ? item.find(',', from) : item.size();
            if (comma == std::string::npos) break;
            parts[i] = ParseI32(std::string_view(item).substr(from, comma - from));
            from = comma + 1;
        }
        if (!parts[0] || !parts[1] || !parts[2]) {
            throw UsageError("--moves expects \"slot,col,row;...\" with 32-bit decimal integers, got '" +
                             item + "'");
        }
        moves.push_back({*parts[0], *parts[1], *parts[2]});
        // For the last item end is the text's size, so start passes it and the loop stops.
        start = end + 1;
    }
    return moves;
}

int RunPlay(std::span<const std::string> args) {
    const Options options(args, {"--seed", "--palette", "--moves", "--policy", "--max-moves"});
    const auto seed = options.U32("--seed");
    if (!seed) throw Options::Missing("--seed");
    const int32_t palette = options.I32("--palette", 1, INT32_MAX).value_or(DefaultPalette);
    const int32_t maxMoves = options.I32("--max-moves", 0, INT32_MAX).value_or(DefaultMaxMoves);
    // The two are equal when both options are given or neither is, and both cases are refused.
    if (options.Has("--moves") == options.Has("--policy")) {
        throw UsageError("exactly one of --moves LIST or --policy first|random:K is required");
    }

    std::unique_ptr<MoveSource> source;
    if (auto moves = options.Text("--moves")) {
        source = std::make_unique<ListSource>(ParseMoves(*moves));
    } else {
        // The check above guarantees --policy is present here, so the dereference holds. The false
        // refuses greedy for this command.
        source = std::make_unique<PolicySource>(Policy::Parse(*options.Text("--policy"), "--policy", false));
    }

    core::GameState game(*seed, palette);
    RunGame(game, *source, maxMoves, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    // Output is buffered, so a failed write may only show up once it is flushed.
    if (std::fflush(stdout) != 0) throw WorkError("cannot write to stdout");
    return 0;
}

const CommandRegistration registration{"play", RunPlay};

}  // namespace
}  // namespace tilewick::tool
