#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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

// The headers of the C++20 standard library, and its headers for the C library's facilities.
const std::set<std::string>& StandardHeaders() {
    static const std::set<std::string> headers = {
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono", "codecvt",
        "compare", "complex", "concepts", "condition_variable", "coroutine", "deque", "exception",
        "execution", "filesystem", "format", "forward_list", "fstream", "functional", "future",
        "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits",
        "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric",
        "optional", "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore",
        "set", "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token",
        "streambuf", "string", "string_view", "strstream", "syncstream", "system_error", "thread", "tuple",
        "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray",
        "variant", "vector", "version",
        // The C library's facilities.
        "cassert", "cctype", "cerrno", "cfenv", "cfloat", "cinttypes", "climits", "clocale", "cmath",
        "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime",
        "cuchar", "cwchar", "cwctype"};
    return headers;
}

// True when `path`, made plain of "." and "..", lies inside `folder`.
bool Inside(const fs::path& folder, const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// core/ and audio/ build and test without SDL or any other library: a file there includes the standard
// library and headers of its own folder (named from the source root or beside the file), nothing else.
// An include this cannot read, such as one through a macro, fails too, since it could hide anything.
TEST(LayeringTest, CoreAndAudioIncludeOnlyTheStandardLibraryAndTheirOwnFolder) {
    const fs::path source(TILEWICK_SOURCE_DIR);
    const std::regex anyInclude(R"(^\s*#\s*include)");
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const char* name : {"core", "audio"}) {
        const fs::path folder = source / name;
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, anyInclude)) continue;
                std::smatch m;
                if (!std::regex_search(line, m, include)) {
                    ADD_FAILURE() << entry.path() << ": an include that names no header: " << line;
                    continue;
                }
                const std::string header = m[1];
                if (StandardHeaders().count(header) != 0) continue;
                const std::array<fs::path, 2> places = {source / header, entry.path().parent_path() / header};
                const bool own = std::any_of(places.begin(), places.end(), [&](const fs::path& p) {
                    return Inside(folder, p) && fs::is_regular_file(p);
                });
                EXPECT_TRUE(own) << entry.path() << " includes " << header
                                 << ", neither a standard header nor one of " << folder;
            }
        }
        EXPECT_GT(files, 0) << folder;
    }
}

}  // namespace
