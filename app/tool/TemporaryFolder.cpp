#include "app/tool/TemporaryFolder.h"

#include <cstdlib>
#include <system_error>

#include "app/tool/Command.h"

namespace tilewick::tool {

TemporaryFolder::TemporaryFolder(std::string_view name, const std::string& failure) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (std::string(name) + "-XXXXXX")).string();
    if (error || mkdtemp(pattern.data()) == nullptr) throw WorkError(failure);
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace tilewick::tool
