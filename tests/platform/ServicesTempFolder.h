#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tilewick::platform::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ServicesTempFolder {
public:
    ServicesTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilewick-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~ServicesTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ServicesTempFolder(const ServicesTempFolder&) = delete;
    ServicesTempFolder& operator=(const ServicesTempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace tilewick::platform::test
