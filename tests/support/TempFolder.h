#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tilewick::testing {

// A fresh folder of its own under the system's temporary folder, named tilewick-<name>-XXXXXX, removed
// with everything in it when the object goes. A folder that cannot be made throws std::runtime_error
// naming the path and the reason, so a test fails at once instead of writing into a folder that is not
// there. Needs no test framework, so the benchmarks use it too.
class TempFolder {
public:
    explicit TempFolder(std::string_view name = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("tilewick-" + std::string(name) + "-XXXXXX")).string();
        const std::string requested = pattern;  // mkdtemp may change the pattern even when it fails
        if (mkdtemp(pattern.data()) == nullptr) {
            const int error = errno;
            throw std::runtime_error("cannot make the temporary folder " + requested + ": " +
                                     std::strerror(error));
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace tilewick::testing
