#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Source = fs::path(TILEWICK_SOURCE_DIR);

// The headers the C++ files directly under `folder` (and below it when `recursive`) include, each
// with the file that includes it.
std::vector<std::pair<fs::path, std::string>> Includes(const fs::path& folder, bool recursive) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::pair<fs::path, std::string>> found;
    auto read = [&](const fs::path& file) {
        const std::string ext = file.extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".c") return;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include)) found.emplace_back(file, m[1]);
        }
    };
    if (recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) read(entry.path());
    } else {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) read(entry.path());
    }
    return found;
}

bool IsSdl(const std::string& header) {
    static const std::regex sdl(R"(^(SDL2/)?SDL[_.A-Za-z0-9]*\.h$)");
    return std::regex_match(header, sdl);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The engine (the top of platform/) includes no backend and no platform folder: no SDL, no libcurl,
// no OpenSSL, nothing of sdl/, desktop/, web/, android/ or testing/.
TEST(LayeringTest, TheEngineIncludesNoBackendAndNoPlatform) {
    const auto includes = Includes(Source / "platform", false);
    EXPECT_GT(includes.size(), 100u);
    for (const auto& [file, header] : includes) {
        EXPECT_FALSE(IsSdl(header)) << file << ": " << header;
        for (const char* banned :
             {"curl/", "openssl/", "X11/", "emscripten", "platform/sdl/", "platform/desktop/",
              "platform/web/", "platform/android/", "platform/testing/"})
            EXPECT_FALSE(StartsWith(header, banned)) << file << ": " << header;
    }
}

// The platform folders never reach the game, and each reaches only the SDL backend and the engine
// beside its own files: a platform never builds on another.
TEST(LayeringTest, EachPlatformBuildsOnTheEngineAndTheSdlBackendOnly) {
    const char* platforms[] = {"sdl", "desktop", "web", "android", "testing"};
    for (const char* folder : platforms) {
        for (const auto& [file, header] : Includes(Source / "platform" / folder, true)) {
            for (const char* banned : {"game/", "core/", "audio/", "app/"})
                EXPECT_FALSE(StartsWith(header, banned)) << file << ": " << header;
            for (const char* other : platforms) {
                const std::string prefix = std::string("platform/") + other + "/";
                const bool allowed = std::string(other) == folder || std::string(other) == "sdl" ||
                                     (std::string(folder) == "testing" && std::string(other) == "android");
                if (!allowed) {
                    EXPECT_FALSE(StartsWith(header, prefix.c_str())) << file << ": " << header;
                }
            }
        }
    }
}

// SDL stays inside the platform folders and their own tests and benchmarks: the rules, the sound, the
// game and the programs never include it.
TEST(LayeringTest, NothingOutsideThePlatformFoldersIncludesSdl) {
    for (const char* folder : {"core", "audio", "game", "app", "tests/core", "tests/audio", "tests/game",
                               "tests/app", "bench/game", "bench/core", "fuzz"}) {
        if (!fs::exists(Source / folder)) continue;
        for (const auto& [file, header] : Includes(Source / folder, true)) {
            EXPECT_FALSE(IsSdl(header)) << file << ": " << header;
        }
    }
}

}  // namespace
