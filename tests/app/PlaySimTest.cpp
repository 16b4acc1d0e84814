#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/app/ToolRun.h"

using tilewick::testing::RunTool;

namespace {
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(PlayCommand, FirstPolicyPlaysToGameOverTheSameEveryTime) {
    const auto first = RunTool("play --seed 1 --policy first");
    const auto second = RunTool("play --seed=1 --policy=first");
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_EQ(first.Out, second.Out);
    const auto lines = Lines(first.Out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().rfind("{\"event\":\"start\",\"seed\":1,\"state\":{\"board\":[", 0), 0u);
    EXPECT_NE(lines.back().find("\"isOver\":true}}"), std::string::npos);
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        EXPECT_NE(lines[i].find("\"isOver\":false}}"), std::string::npos);
}

TEST(PlayCommand, RandomPolicyDependsOnItsOwnSeed) {
    const auto a = RunTool("play --seed 1 --policy random:7");
    const auto b = RunTool("play --seed 1 --policy random:7");
    const auto c = RunTool("play --seed 1 --policy random:8");
    ASSERT_EQ(a.ExitCode, 0) << a.Err;
    EXPECT_EQ(a.Out, b.Out);
    EXPECT_NE(a.Out, c.Out);
    EXPECT_EQ(Lines(a.Out).front(), Lines(c.Out).front());  // the same game, other moves
}

TEST(PlayCommand, MovesListPrintsRefusedMovesAsNull) {
    const auto run = RunTool("play --seed 5 --moves '0,-3,99;7,0,0;;'");
    EXPECT_EQ(run.ExitCode, 2);  // an empty item inside the list is malformed
    EXPECT_TRUE(run.Out.empty());

    const auto refused = RunTool("play --seed 5 --moves '0,-3,99;7,0,0;'");
    ASSERT_EQ(refused.ExitCode, 0) << refused.Err;
    const auto lines = Lines(refused.Out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[1].rfind("{\"event\":\"move\",\"slot\":0,\"col\":-3,\"row\":99,\"result\":null,\"state\":", 0),
        0u);
    EXPECT_EQ(lines[2].rfind("{\"event\":\"move\",\"slot\":7,\"col\":0,\"row\":0,\"result\":null,", 0), 0u);
    // A refused move changes nothing.
    EXPECT_EQ(lines[1].substr(lines[1].find("\"state\":")), lines[0].substr(lines[0].find("\"state\":")));

    const auto empty = RunTool("play --seed 5 --moves ''");
    ASSERT_EQ(empty.ExitCode, 0);
    EXPECT_EQ(Lines(empty.Out).size(), 1u);
}

TEST(PlayCommand, MovesFarOffTheBoardAreRefused) {
    // Every slot's shape at the far ends of the 32-bit range, which no placement sum may overflow.
    std::string moves;
    for (const char* origin : {"2147483647,0", "0,2147483647", "-2147483648,0", "0,-2147483648",
                               "2147483647,2147483647", "-2147483648,-2147483648"}) {
        for (int slot = 0; slot < 3; ++slot) moves += std::to_string(slot) + "," + origin + ";";
    }
    const auto run = RunTool("play --seed 5 --moves '" + moves + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 19u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("\"result\":null"), std::string::npos) << i;
}

TEST(PlayCommand, MaxMovesCountsAttempts) {
    const auto none = RunTool("play --seed 3 --policy first --max-moves 0");
    EXPECT_EQ(Lines(none.Out).size(), 1u);
    const auto two = RunTool("play --seed 3 --moves '9,9,9;9,9,9;9,9,9' --max-moves 2");
    EXPECT_EQ(Lines(two.Out).size(), 3u);
}

TEST(PlayCommand, PlacedMoveReportsItsResult) {
    const auto start = Lines(RunTool("play --seed 9 --policy first --max-moves 1").Out);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_NE(start[1].find("\"result\":{\"slot\":"), std::string::npos);
    EXPECT_NE(start[1].find("\"score\":{\"placement\":"), std::string::npos);
}

TEST(ToolUsage, BadInputExitsTwoNamingTheOption) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    const Case cases[] = {
        {"play --policy first", "--seed"},
        {"play --seed 1", "--moves"},
        {"play --seed 1 --policy first --moves ''", "--moves"},
        {"play --seed x --policy first", "--seed"},
        {"play --seed 4294967296 --policy first", "--seed"},
        {"play --seed 1 --seed 2 --policy first", "--seed"},
        {"play --seed 1 --policy random:", "--policy"},
        {"play --seed 1 --policy greedy", "--policy"},
        {"play --seed 1 --policy first --palette 0", "--palette"},
        {"play --seed 1 --policy first --max-moves -1", "--max-moves"},
        {"play --seed 1 --moves '1,2'", "--moves"},
        {"play --seed 1 --moves '1,2,3,4'", "--moves"},
        {"play --seed 1 --policy first --colour 3", "--colour"},
        {"play --seed 1 --policy", "--policy"},
        {"sim --seed 1", "--games"},
        {"sim --games 0", "--games"},
        {"sim --games 2 --policy random:-1", "--policy"},
        {"frobnicate", "play"},
    };
    for (const Case& c : cases) {
        const auto run = RunTool(c.args);
        EXPECT_EQ(run.ExitCode, 2) << c.args;
        EXPECT_TRUE(run.Out.empty()) << c.args;
        EXPECT_NE(run.Err.find(c.mentions), std::string::npos) << c.args << ": " << run.Err;
    }
}

TEST(SimCommand, SignatureOfTheFirstPolicyIsPinned) {
    // Any change to the rules, the generators or the order of draws changes this value.
    const auto run = RunTool("sim --games 200 --seed 1 --policy first");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"signature\":\"073b19f32fdb6acd\"}"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.rfind("{\"games\":200,\"moves\":3630,\"score\":{\"mean\":", 0), 0u) << run.Out;
}

TEST(SimCommand, SignatureHashesThePlayLines) {
    // One game of sim hashes exactly what play prints for that seed.
    const auto play = RunTool("play --seed 4 --policy random:9");
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : play.Out) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const auto sim = RunTool("sim --games 1 --seed 4 --policy random:9");
    EXPECT_NE(sim.Out.find(std::string("\"signature\":\"") + hex + "\""), std::string::npos) << sim.Out;
}
