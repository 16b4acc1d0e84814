#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tilewick::platform {

// What the application knows about itself: its version name, its package name, where it may keep
// temporary files, and how the current locale groups digits.
// Threads: main thread only (GroupDigits reads the process locale).
class AppInfo {
public:
    static constexpr std::string_view Package = "com.fenwoodhale.tilewick";

    // The version name the build was made with (the CMake project version, "0.1.0").
    static std::string_view BuildVersionName();

    // `cacheFolder`: the app's temporary cache directory; created on first use of CacheFolder().
    // `versionName`: what the app calls itself, where the running release has a name of its own (a
    // page carries its release's name; the compiled code may be that of an earlier one).
    explicit AppInfo(std::filesystem::path cacheFolder,
                     std::string versionName = std::string(BuildVersionName()));

    std::string_view VersionName() const { return _versionName; }
    std::string_view PackageName() const { return Package; }
    // The app's temporary cache directory; it exists when this returns, unless the file system refused.
    const std::filesystem::path& CacheFolder() const;

    // `value` in decimal digits grouped with the current locale's thousands separator and grouping
    // (LC_NUMERIC); a locale without one (the C locale) groups by three with ",".
    std::string GroupDigits(int64_t value) const;
    // The same with a given separator and grouping in localeconv()'s form ("\3" = threes, "\3\2" =
    // a group of three, then twos).
    static std::string GroupDigits(int64_t value, std::string_view separator, std::string_view grouping);

    // The desktop's cache directory: $XDG_CACHE_HOME/tilewick, else ~/.cache/tilewick, else the
    // system's temporary folder + "/tilewick".
    static std::filesystem::path DesktopCacheFolder();

private:
    std::filesystem::path _cacheFolder;
    std::string _versionName;
};

}  // namespace tilewick::platform
