#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// The engine layer's own rules about what it may include: SDL only in platform/sdl/, and never the
// game's folders.
TEST(LayeringTest, PlatformIncludesOnlyWhatItMay) {
    const fs::path platform = fs::path(TILEWICK_SOURCE_DIR) / "platform";
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const std::regex sdl(R"(^(SDL2/)?SDL[_.A-Za-z0-9]*\.h$)");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(platform)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        bool inSdl = entry.path().parent_path().filename() == "sdl";
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string header = m[1];
            if (!inSdl) {
                EXPECT_FALSE(std::regex_match(header, sdl)) << entry.path() << ": " << header;
            }
            for (const char* banned : {"game/", "core/", "app/"})
                EXPECT_NE(header.rfind(banned, 0), 0u) << entry.path() << ": " << header;
        }
    }
    EXPECT_GT(files, 20);
}

}  // namespace
