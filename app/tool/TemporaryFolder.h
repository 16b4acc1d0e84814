#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tilewick::tool {

// A fresh folder under the system's temporary folder, named "<name>-" and six random characters, and
// removed with its content when the object goes. Throws WorkError with `failure` when none can be made.
class TemporaryFolder {
public:
    TemporaryFolder(std::string_view name, const std::string& failure);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace tilewick::tool
