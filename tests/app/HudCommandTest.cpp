#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/app/ToolRun.h"

using tilewick::testing::RunTool;

namespace {

std::vector<std::string> Paths(const std::string& json) {
    std::vector<std::string> paths;
    const std::regex path("\"path\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), path); it != std::sregex_iterator(); ++it)
        paths.push_back((*it)[1]);
    return paths;
}

// The JSON object of the node at path (nodes hold at most two nested objects and one array).
std::string NodeOf(const std::string& json, const std::string& path) {
    const size_t start = json.find("{\"path\":\"" + path + "\"");
    if (start == std::string::npos) return {};
    const size_t next = json.find("{\"path\":", start + 1);
    const size_t end = next == std::string::npos ? json.rfind("]}") : next - 1;
    return json.substr(start, end - start);
}

TEST(HudCommand, RectanglesAtThe420DpiPhone) {
    const auto run = RunTool("hud --width 1080 --height 2400 --dpi 420");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(
        run.Out.rfind("{\"rects\":{"
                      "\"NewGameRect\":{\"x\":743.625,\"y\":1941.0469,\"width\":304.5,\"height\":141.75},"
                      "\"PlayAgainRect\":{\"x\":269.625,\"y\":913.875,\"width\":540.75,\"height\":178.5},"
                      "\"SoundRect\":{\"x\":636,\"y\":1941.0469,\"width\":115.5,\"height\":141.75},"
                      "\"BrandRect\":{\"x\":47.625,\"y\":1954.1719,\"width\":420,\"height\":115.5},"
                      "\"UpdateRect\":{\"x\":99,\"y\":220.07812,\"width\":882,\"height\":141.75}},"
                      "\"nodes\":[",
                      0),
        0u);
    ASSERT_GE(run.Out.size(), 4u);
    EXPECT_EQ(run.Out.substr(run.Out.size() - 4), "}]}\n") << "one line";
}

TEST(HudCommand, EveryNodeInCreationOrder) {
    const auto run = RunTool("hud --width 1080 --height 2400 --dpi 420");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string c = "Hud/Content/";
    const std::string card = c + "GameOver/Card/";
    EXPECT_EQ(Paths(run.Out), (std::vector<std::string>{"Hud",
                                                        "Hud/Content",
                                                        c + "Brand",
                                                        c + "Fps",
                                                        c + "NewGameBorder",
                                                        c + "NewGameFill",
                                                        c + "NewGame",
                                                        c + "Sound",
                                                        c + "BestLabel",
                                                        c + "Best",
                                                        c + "ComboLabel",
                                                        c + "Combo",
                                                        c + "ComboPip",
                                                        c + "ComboPip",
                                                        c + "ComboPip",
                                                        c + "Score",
                                                        c + "UpdatePill",
                                                        c + "UpdatePill/Border",
                                                        c + "UpdatePill/Fill",
                                                        c + "UpdatePill/UpdateText",
                                                        c + "Version",
                                                        c + "Popup",
                                                        c + "Popup/Praise",
                                                        c + "Popup/Points",
                                                        c + "Popup/ComboLine",
                                                        c + "GameOver",
                                                        c + "GameOver/Dim",
                                                        c + "GameOver/Card",
                                                        card + "CardBorder",
                                                        card + "CardFill",
                                                        card + "Title",
                                                        card + "NewBest",
                                                        card + "Score",
                                                        card + "BestLabel",
                                                        card + "Best",
                                                        card + "LinesLabel",
                                                        card + "Lines",
                                                        card + "GamesLabel",
                                                        card + "Games",
                                                        card + "PlayAgain",
                                                        card + "PlayAgainText",
                                                        card + "Footnote"}));
}

TEST(HudCommand, NodeFieldsAtThe420DpiPhone) {
    const auto run = RunTool("hud --width 1080 --height 2400 --dpi 420 --version-name 1.4.2");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string text = "0.95686275,0.9607843,1,1";
    const std::string faint = "0.3647059,0.39215687,0.56078434";
    const std::pair<const char*, std::string> cases[] = {
        {"Hud/Content/Score",
         "{\"path\":\"Hud/Content/"
         "Score\",\"kind\":\"label\",\"active\":true,\"center\":{\"x\":540,\"y\":1851.7969},"
         "\"size\":{\"x\":590.85004,\"y\":157.5},\"color\":[" +
             text + "],\"text\":\"0\",\"fontSize\":121,\"bold\":true,\"align\":\"center\",\"shadow\":0}"},
        {"Hud/Content/Fps",
         "{\"path\":\"Hud/Content/"
         "Fps\",\"kind\":\"label\",\"active\":false,\"center\":{\"x\":257.625,\"y\":1959.4219},"
         "\"size\":{\"x\":420,\"y\":36.75},\"color\":[" +
             faint + ",1],\"text\":\"\",\"fontSize\":26,\"bold\":true,\"align\":\"left\",\"shadow\":0}"},
        {"Hud/Content/UpdatePill",
         "{\"path\":\"Hud/Content/UpdatePill\",\"kind\":\"node\",\"active\":false,\"center\":{\"x\":540,"
         "\"y\":290.95312},\"size\":{\"x\":840,\"y\":89.25}}"},
        {"Hud/Content/UpdatePill/Fill",
         "{\"path\":\"Hud/Content/UpdatePill/Fill\",\"kind\":\"image\",\"active\":true,\"center\":{\"x\":540,"
         "\"y\":290.95312},\"size\":{\"x\":832,\"y\":81.25},\"color\":[0.078431375,0.09019608,0.20784314,1],"
         "\"sliced\":true}"},
        {"Hud/Content/Version",
         "{\"path\":\"Hud/Content/"
         "Version\",\"kind\":\"label\",\"active\":true,\"center\":{\"x\":540,\"y\":31.5},"
         "\"size\":{\"x\":525,\"y\":36.75},\"color\":[" +
             faint +
             ",0.8],\"text\":\"v1.4.2\",\"fontSize\":26,\"bold\":false,\"align\":\"center\",\"shadow\":0}"},
        {"Hud/Content/Popup/Praise",
         "{\"path\":\"Hud/Content/Popup/Praise\",\"kind\":\"label\",\"active\":true,\"center\":{\"x\":540,"
         "\"y\":1306.9219},\"size\":{\"x\":984.75,\"y\":131.25},\"color\":[" +
             text + "],\"text\":\"\",\"fontSize\":100,\"bold\":true,\"align\":\"center\",\"shadow\":7.875}"},
        {"Hud/Content/GameOver/Card",
         "{\"path\":\"Hud/Content/GameOver/Card\",\"kind\":\"node\",\"active\":true,\"center\":{\"x\":540,"
         "\"y\":1200},\"size\":{\"x\":945,\"y\":866.25}}"},
        {"Hud/Content/GameOver/Dim",
         "{\"path\":\"Hud/Content/GameOver/Dim\",\"kind\":\"image\",\"active\":true,\"center\":{\"x\":540,"
         "\"y\":1200},\"size\":{\"x\":1080,\"y\":2400},\"color\":[0.02745098,0.03137255,0.078431375,0.86],"
         "\"sliced\":false}"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(NodeOf(run.Out, path), expected) << path;
    EXPECT_NE(NodeOf(run.Out, "Hud/Content/GameOver").find("\"active\":false"), std::string::npos);
    EXPECT_NE(NodeOf(run.Out, "Hud/Content/Popup").find("\"active\":false"), std::string::npos);
}

TEST(HudCommand, OtherScreens) {
    struct Case {
        const char* args;
        const char* path;
        const char* fragment;
    };
    const Case cases[] = {
        // 720 x 1280 at 320 dpi: Dp 2, board 648; the pill is capped at 320 dp, the card at the board.
        {"--width 720 --height 1280 --dpi 320", "Hud/Content/Brand", "\"fontSize\":40"},
        {"--width 720 --height 1280 --dpi 320", "Hud/Content/UpdatePill", "\"size\":{\"x\":640,\"y\":68}"},
        {"--width 720 --height 1280 --dpi 320", "Hud/Content/GameOver/Card",
         "\"size\":{\"x\":648,\"y\":660}"},
        // The safe area moves the card's centre and the version label.
        {"--width 720 --height 1280 --dpi 320 --safe 0,40,720,1200", "Hud/Content/Version",
         "\"center\":{\"x\":360,\"y\":64}"},
        {"--width 720 --height 1280 --dpi 320 --safe 0,40,720,1200", "Hud/Content/GameOver/Card",
         "\"center\":{\"x\":360,\"y\":640}"},
        // Density unknown: the safe width is 390 dp.
        {"--width 1080 --height 2400 --dpi 0", "Hud/Content/Score", "\"fontSize\":127"},
        // A narrow screen: pill and card as wide as the 264-pixel board.
        {"--width 300 --height 900 --dpi 160", "Hud/Content/UpdatePill", "\"size\":{\"x\":264,\"y\":34}"},
        {"--width 300 --height 900 --dpi 160", "Hud/Content/GameOver/Card", "\"size\":{\"x\":264,\"y\":330}"},
        // A tiny density: captions stay at 8 pixels.
        {"--width 400 --height 800 --dpi 80", "Hud/Content/Fps", "\"fontSize\":8"},
    };
    for (const Case& c : cases) {
        const auto run = RunTool(std::string("hud ") + c.args);
        ASSERT_EQ(run.ExitCode, 0) << c.args << ": " << run.Err;
        EXPECT_NE(NodeOf(run.Out, c.path).find(c.fragment), std::string::npos)
            << c.args << " " << c.path << ": " << NodeOf(run.Out, c.path);
    }
}

TEST(HudCommand, BadOptionsExitTwo) {
    struct Case {
        const char* args;
        const char* names;  // the option the message names
    };
    const Case cases[] = {
        {"hud --height 10 --dpi 1", "--width"},
        {"hud --width 10 --height 10 --dpi x", "--dpi"},
        {"hud --width 10 --height 10 --dpi 1 --version-name", "--version-name"},
        {"hud --width 10 --height 10 --dpi 1 --version-name a --version-name b", "--version-name"},
        {"hud --width 10 --height 10 --dpi 1 --bogus 3", "--bogus"},
        {"hud --width 10 --height 10 --dpi 1 --safe 0,0,20,5", "--safe"},
        {"hud --width 16384 --height 16384 --dpi 0", "--safe"},
        {"hud --width 2000 --height 4000 --dpi 90000", "--dpi"},
    };
    for (const Case& c : cases) {
        const auto run = RunTool(c.args);
        EXPECT_EQ(run.ExitCode, 2) << c.args;
        EXPECT_TRUE(run.Out.empty()) << c.args;
        EXPECT_NE(run.Err.find(c.names), std::string::npos) << c.args << ": " << run.Err;
    }
}

TEST(HudCommand, SameOutputTwice) {
    const auto a = RunTool("hud --width 1170 --height 2532 --dpi 460 --safe 0,102,1170,2283");
    const auto b = RunTool("hud --width=1170 --height=2532 --dpi=460 --safe=0,102,1170,2283");
    ASSERT_EQ(a.ExitCode, 0) << a.Err;
    EXPECT_EQ(a.Out, b.Out);
}

}  // namespace
