#include "platform/AppInfo.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <system_error>

#ifndef TILEWICK_VERSION_NAME
#error "TILEWICK_VERSION_NAME must be defined by the build (the CMake project version)"
#endif

namespace tilewick::platform {

std::string_view AppInfo::BuildVersionName() {
    return TILEWICK_VERSION_NAME;
}

AppInfo::AppInfo(std::filesystem::path cacheFolder, std::string versionName)
    : _cacheFolder(std::move(cacheFolder)), _versionName(std::move(versionName)) {}

const std::filesystem::path& AppInfo::CacheFolder() const {
    std::error_code ignored;
    std::filesystem::create_directories(_cacheFolder, ignored);
    return _cacheFolder;
}

std::string AppInfo::GroupDigits(int64_t value) const {
    const std::lconv* conv = std::localeconv();
    std::string_view separator = conv != nullptr && conv->thousands_sep != nullptr ? conv->thousands_sep : "";
    std::string_view grouping = conv != nullptr && conv->grouping != nullptr ? conv->grouping : "";
    if (separator.empty() || grouping.empty() || grouping[0] <= 0 || grouping[0] == CHAR_MAX) {
        separator = ",";
        grouping = "\3";
    }
    return GroupDigits(value, separator, grouping);
}

std::string AppInfo::GroupDigits(int64_t value, std::string_view separator, std::string_view grouping) {
    // Unsigned magnitude so that the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10u));
        magnitude /= 10u;
    } while (magnitude != 0u);

    // Walk from the right; the last group size repeats, CHAR_MAX or a size <= 0 ends grouping.
    std::string out;
    size_t end = digits.size();
    size_t groupIndex = 0;
    int size = grouping.empty() ? 0 : grouping[0];
    while (size > 0 && size != CHAR_MAX && end > static_cast<size_t>(size)) {
        out.insert(0, digits.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)));
        out.insert(0, separator);
        end -= static_cast<size_t>(size);
        if (groupIndex + 1 < grouping.size()) size = grouping[++groupIndex];
    }
    out.insert(0, digits.substr(0, end));
    if (value < 0) out.insert(out.begin(), '-');
    return out;
}

std::filesystem::path AppInfo::DesktopCacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "tilewick";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "tilewick";
    }
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    return temp / "tilewick";
}

}  // namespace tilewick::platform
