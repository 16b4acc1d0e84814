#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/app/ToolRun.h"
#include "tests/support/TempFolder.h"

using tilewick::testing::RunTool;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's IHDR chunk.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
    };
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {be32(16), be32(20)};
}

// The screenshot draws through Mesa's OpenGL, whose own allocations outlive the process; under
// LeakSanitizer they would be reported against the tool.
tilewick::testing::ToolRun Screenshot(const std::string& args) {
    return RunTool("screenshot " + args, "ASAN_OPTIONS=detect_leaks=0");
}

// Each test's scripts and pictures live in a folder of its own: test programs of this and of other
// builds run at the same time, and a shared file name would let one read another's script.
class ScreenshotCommand : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (_folder / name).string(); }
    std::string Folder() const { return _folder.Path().string(); }

private:
    tilewick::testing::TempFolder _folder;
};

TEST_F(ScreenshotCommand, WritesTheLastFrameAtTheScreenSize) {
    const std::string out = Path("shot-720.png");
    const auto run = Screenshot("--width 720 --height 1280 --dpi 320 --seed 4 --frames 30 --out " + out);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(PngSize(Slurp(out)), (std::pair<uint32_t, uint32_t>{720, 1280}));
}

TEST_F(ScreenshotCommand, TheSameSeedAndScriptGiveTheSamePicture) {
    const std::string script = Path("tap-script.txt");
    std::ofstream(script) << "# press the middle slot and drag it up\n"
                             "60 mouse-down 360 180\n61 mouse-move 360 600\n"
                             "100 touch-down 0 100 100\n101 touch-cancel 0 100 100\n";
    const std::string a = Path("same-a.png");
    const std::string b = Path("same-b.png");
    const std::string args = " --width 720 --height 1280 --dpi 320 --seed 9 --frames 150 --script " + script;
    ASSERT_EQ(Screenshot(args + " --out " + a).ExitCode, 0);
    ASSERT_EQ(Screenshot(args + " --out " + b).ExitCode, 0);
    EXPECT_EQ(Slurp(a), Slurp(b));
}

TEST_F(ScreenshotCommand, AScriptResizeGetsTheChecksOfTheScreenOptions) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    const Case cases[] = {
        {"5 resize 60000 60000", "resize width"},
        {"5 resize 100 0", "resize height"},
        {"5 resize 100 100 0,0,1e9,1e9", "resize safe area"},
        {"5 resize 100 100 0,0,3e38,3e38", "resize safe area"},
        {"5 resize 100 100 -1,0,50,50", "resize safe area"},
        // At an unknown density the sprites grow with the width: as --width 16384 would.
        {"5 resize 16384 16384", "resize safe area (or resize width)"},
    };
    const std::string script = Path("refused-resize.txt");
    for (const Case& c : cases) {
        std::ofstream(script) << "1 mouse-move 3 4\n" << c.line << "\n";
        const auto run =
            Screenshot("--width 360 --height 640 --dpi 0 --frames 10 --script " + script + " --out x.png");
        EXPECT_EQ(run.ExitCode, 2) << c.line;
        EXPECT_NE(run.Err.find("--script line 2: " + std::string(c.mentions)), std::string::npos)
            << c.line << ": " << run.Err;
    }
    // A resize the checks allow takes effect.
    std::ofstream(script) << "5 resize 300 500 0,10,300,480\n";
    const std::string out = Path("resized.png");
    const auto run =
        Screenshot("--width 360 --height 640 --dpi 0 --frames 10 --script " + script + " --out " + out);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(PngSize(Slurp(out)), (std::pair<uint32_t, uint32_t>{300, 500}));
}

TEST_F(ScreenshotCommand, AScriptThatIsNotARegularFileIsRefused) {
    const std::string fifo = Path("script-fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& script : {fifo, Folder(), std::string("/dev/zero"), Path("no-such-script")}) {
        // Reading a FIFO that no one writes would wait for ever: RunTool's time limit bounds the run.
        const auto run = Screenshot("--width 100 --height 200 --dpi 0 --script " + script + " --out x.png");
        EXPECT_EQ(run.ExitCode, 2) << script;
        EXPECT_NE(run.Err.find("--script expects a readable regular file"), std::string::npos)
            << script << ": " << run.Err;
    }
    std::remove(fifo.c_str());
}

// A script is refused by its size before it is read, and a refused line is quoted only in part.
TEST_F(ScreenshotCommand, AHugeScriptIsRefusedUnreadAndALongBadLineIsQuotedCut) {
    const std::string huge = Path("huge-script.txt");
    std::ofstream(huge) << "1 mouse-move 3 4\n";
    // Sparse: two gigabytes that take no disk and would take seconds and gigabytes of memory to read.
    ASSERT_EQ(truncate(huge.c_str(), off_t{2} << 30), 0);
    const auto hugeRun = Screenshot("--width 100 --height 200 --dpi 0 --script " + huge + " --out x.png");
    EXPECT_EQ(hugeRun.ExitCode, 2);
    EXPECT_NE(hugeRun.Err.find("--script expects a readable regular file, got '" + huge + "' (larger than"),
              std::string::npos)
        << hugeRun.Err;

    const std::string longLine = std::string("1 mouse-move 3 ") + std::string(1 << 20, '7') + "x";
    struct Case {
        const char* What;
        std::string Line;
        std::string Quoted;
    };
    const Case cases[] = {
        {"malformed arguments", longLine, "'" + longLine.substr(0, 80) + "...'"},
        {"unknown event", "2 " + std::string(1 << 20, 'w'),
         "unknown event '" + std::string(80, 'w') + "...'"},
        {"a short line stays whole", "3 wiggle 1 2", "unknown event 'wiggle': '3 wiggle 1 2'"},
    };
    const std::string script = Path("long-line.txt");
    for (const Case& c : cases) {
        std::ofstream(script) << c.Line << "\n";
        const auto run = Screenshot("--width 100 --height 200 --dpi 0 --script " + script + " --out x.png");
        EXPECT_EQ(run.ExitCode, 2) << c.What;
        EXPECT_NE(run.Err.find("--script line 1: "), std::string::npos) << c.What << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Quoted), std::string::npos) << c.What << ": " << run.Err;
        EXPECT_LT(run.Err.size(), 400u) << c.What;
    }
}

TEST_F(ScreenshotCommand, BadInputExitsTwoNamingTheOption) {
    const std::string script = Path("bad-script.txt");
    std::ofstream(script) << "10 mouse-down 1 2\n12 wiggle 3 4\n";
    struct Case {
        std::string args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--width 720 --height 1280 --dpi 320", "--out"},
        {"--width 720 --height 1280 --dpi 320 --frames 0 --out x.png", "--frames"},
        {"--width 720 --height 1280 --dpi 100000 --out x.png", "--dpi"},
        {"--width 20000 --height 1280 --dpi 320 --out x.png", "--width"},
        {"--width 720 --height 1280 --dpi 320 --seed -3 --out x.png", "--seed"},
        {"--width 720 --height 1280 --dpi 320 --script " + script + " --out x.png", "line 2"},
        {"--width 720 --height 1280 --dpi 320 --script /nonexistent --out x.png", "--script"},
    };
    for (const Case& c : cases) {
        const auto run = Screenshot(c.args);
        EXPECT_EQ(run.ExitCode, 2) << c.args;
        EXPECT_NE(run.Err.find(c.mentions), std::string::npos) << c.args << ": " << run.Err;
    }
}

TEST_F(ScreenshotCommand, AnUnwritableFileIsAWorkError) {
    const auto run = Screenshot("--width 100 --height 200 --dpi 0 --frames 1 --out /nonexistent/dir/x.png");
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
}

}  // namespace
