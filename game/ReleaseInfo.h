#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilewick {

// The release record the server publishes as "version.json".
struct ReleaseInfo {
    // Newer when strictly greater than the installed app's version code; names the cached file.
    int32_t VersionCode = 0;
    // Shown in the update pill.
    std::string VersionName;
    // An absolute URL when it begins with "http://" or "https://" in any letter case, otherwise a path
    // appended to the server's base address.
    std::string Apk;
    // The package's SHA-256 as 64 hexadecimal digits in either case; empty when the record has none,
    // and then no package ever verifies.
    std::string Sha256;
    // The package's length in bytes when above 0: a download that runs longer fails.
    int64_t Size = 0;
    // Read, not used.
    std::string Notes;

    // Reads a record from the text of "version.json". No result, with `error` saying why, when the
    // text is not a JSON object or lacks an integer `versionCode` or a non-empty string `apk` (without
    // those there is nothing to compare or to download). Other absent or mistyped members keep their
    // defaults; extra members are ignored.
    static std::optional<ReleaseInfo> Parse(std::string_view text, std::string& error);
};

}  // namespace tilewick
