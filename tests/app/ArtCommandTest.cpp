#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ToolRun.h"

using tilewick::testing::RunTool;

namespace {

std::filesystem::path FreshDir(const std::string& name) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("art-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The PNG header: width, height, bit depth and colour type (6 is RGBA).
struct PngHeader {
    unsigned width = 0, height = 0, depth = 0, colorType = 0;
};
PngHeader ReadHeader(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    PngHeader h;
    if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return h;
    auto u32 = [&](size_t at) {
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
               (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    h.width = u32(16);
    h.height = u32(20);
    h.depth = uint8_t(bytes[24]);
    h.colorType = uint8_t(bytes[25]);
    return h;
}

// Pixels as ImageMagick's identify reads them back, x from the left and y from the top of the file.
std::string PixelsOf(const std::filesystem::path& png, const std::string& points) {
    std::string format;
    std::istringstream list(points);
    for (std::string p; list >> p;) format += "%[pixel:p{" + p + "}] ";
    const std::string command =
        "/usr/bin/identify -format '" + format + "' '" + png.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST(ArtCommand, WritesEverySpriteAndTheirList) {
    const auto dir = FreshDir("full");
    const auto run = RunTool("art --block-px 109 --radius 24 --panels 5,0 --icons=10 --out " + dir.string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir / "sprites.json"),
              "{\"sprites\":["
              "{\"file\":\"block-1.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-2.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-3.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-4.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-5.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-6.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"block-7.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"white.png\",\"side\":109,\"pixelsPerUnit\":1,\"border\":[0,0,0,0]},"
              "{\"file\":\"world-panel-5.png\",\"side\":14,\"pixelsPerUnit\":1,\"border\":[6,6,6,6]},"
              "{\"file\":\"ui-panel-5.png\",\"side\":14,\"pixelsPerUnit\":100,\"border\":[6,6,6,6]},"
              "{\"file\":\"world-panel-0.png\",\"side\":4,\"pixelsPerUnit\":1,\"border\":[1,1,1,1]},"
              "{\"file\":\"ui-panel-0.png\",\"side\":4,\"pixelsPerUnit\":100,\"border\":[1,1,1,1]},"
              "{\"file\":\"speaker-on-10.png\",\"side\":16,\"pixelsPerUnit\":100,\"border\":[0,0,0,0]},"
              "{\"file\":\"speaker-off-10.png\",\"side\":16,\"pixelsPerUnit\":100,\"border\":[0,0,0,0]}]}\n");
    for (const char* file : {"block-1.png", "block-7.png", "white.png", "world-panel-5.png", "ui-panel-0.png",
                             "speaker-on-10.png", "speaker-off-10.png"}) {
        const PngHeader h = ReadHeader(dir / file);
        EXPECT_EQ(h.width, h.height) << file;
        EXPECT_GE(h.width, 4u) << file;
        EXPECT_EQ(h.depth, 8u) << file;
        EXPECT_EQ(h.colorType, 6u) << file;
    }
    EXPECT_EQ(ReadHeader(dir / "block-1.png").width, 109u);
    EXPECT_EQ(ReadHeader(dir / "speaker-off-10.png").width, 16u);
    std::filesystem::remove_all(dir);
}

TEST(ArtCommand, PicturesAreTopRowFirst) {
    if (!std::filesystem::exists("/usr/bin/identify"))
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    const auto dir = FreshDir("pixels");
    const auto run = RunTool("art --block-px 109 --radius 24 --panels 5 --out " + dir.string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Picture row 103 from the top is texture row 5 from the bottom: the darker lip; row 20 from the
    // top is the highlight bar.
    EXPECT_EQ(PixelsOf(dir / "block-1.png", "54,54 54,103 54,20 54,0"),
              "srgba(255,84,112,1) srgba(140,46,62,1) srgba(255,146,163,1) srgba(255,84,112,1) ");
    EXPECT_EQ(PixelsOf(dir / "white.png", "54,54"), "srgba(255,255,255,1) ");
    std::filesystem::remove_all(dir);
}

// The installed page's maskable icon: the accent block (face #ffd23f) in the middle of a square of the
// screen background (#0b0d1c), corners and margins opaque background; not a sprite, so not listed.
TEST(ArtCommand, MaskablePutsTheAccentBlockInTheMiddleOfTheBackground) {
    if (!std::filesystem::exists("/usr/bin/identify"))
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    const auto dir = FreshDir("maskable");
    const auto run = RunTool("art --block-px 100 --radius 22 --maskable 180 --out " + dir.string());
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const PngHeader h = ReadHeader(dir / "maskable-180.png");
    EXPECT_EQ(h.width, 180u);
    EXPECT_EQ(h.height, 180u);
    // The block spans pixels 40 to 139 each way.
    const std::string bg = "srgba(11,13,28,1) ";
    const std::string accent = "srgba(255,210,63,1) ";
    EXPECT_EQ(PixelsOf(dir / "maskable-180.png", "0,0 179,0 0,179 179,179 39,90 140,90 90,39 90,90 45,90"),
              bg + bg + bg + bg + bg + bg + bg + accent + accent);
    EXPECT_EQ(ReadFile(dir / "sprites.json").find("maskable"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ArtCommand, BadOptionsExitTwoNamingTheOption) {
    const auto dir = FreshDir("bad");
    const std::string out = " --out " + dir.string();
    struct Case {
        std::string args;
        const char* option;
    };
    for (const Case& c :
         {Case{"art --radius 4" + out, "--block-px"}, Case{"art --block-px 7 --radius 2" + out, "--block-px"},
          Case{"art --block-px 20" + out, "--radius"},
          Case{"art --block-px 20 --radius -1" + out, "--radius"},
          Case{"art --block-px 20 --radius 4 --panels 1,,2" + out, "--panels"},
          Case{"art --block-px 20 --radius 4 --panels 3," + out, "--panels"},
          Case{"art --block-px 20 --radius 4 --icons 0" + out, "--icons"},
          Case{"art --block-px 20 --radius 4 --icons x" + out, "--icons"},
          Case{"art --block-px 20 --radius 4 --maskable 19" + out, "--maskable"},
          Case{"art --block-px 20 --radius 4", "--out"},
          Case{"art --block-px 20 --radius 4 --colour 3" + out, "--colour"},
          Case{"art --block-px 20 --block-px 21 --radius 4" + out, "--block-px"}}) {
        const auto run = RunTool(c.args);
        EXPECT_EQ(run.ExitCode, 2) << c.args;
        EXPECT_TRUE(run.Out.empty()) << c.args;
        EXPECT_NE(run.Err.find(c.option), std::string::npos) << c.args << ": " << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir)) << "nothing is written on a usage error";
}

TEST(ArtCommand, AFolderThatCannotBeMadeExitsOne) {
    const auto file = FreshDir("blocker");
    std::ofstream(file.string()) << "in the way";
    const auto run = RunTool("art --block-px 20 --radius 4 --out " + (file / "sub").string());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_FALSE(run.Err.empty());
    std::filesystem::remove(file);
}

}  // namespace
