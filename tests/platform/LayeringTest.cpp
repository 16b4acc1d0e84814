#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
             ++it) {
            // Packages the browser tests install are no code of ours.
            if (it->is_directory() && it->path().filename() == "node_modules") it.disable_recursion_pending();
            if (it->is_regular_file()) read(it->path());
        }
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

// SDL stays inside the platform folders: the rules, the sound, the game, the programs, the tests and
// the benchmarks never include it (tests that drive SDL's own queue go through platform/sdl/testing).
TEST(LayeringTest, NothingOutsideThePlatformFoldersIncludesSdl) {
    for (const char* folder : {"core", "audio", "game", "app", "tests", "bench", "fuzz"}) {
        if (!fs::exists(Source / folder)) continue;
        for (const auto& [file, header] : Includes(Source / folder, true)) {
            EXPECT_FALSE(IsSdl(header)) << file << ": " << header;
        }
    }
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
