/*
 * Turns the server's JSON text into a release record, checking the text, then the two required
 * members, before it reads the optional ones.
 */
#include "game/ReleaseInfo.h"

#include "platform/JsonReader.h"

namespace tilewick {

std::optional<ReleaseInfo> ReleaseInfo::Parse(std::string_view text, std::string& error) {
    const platform::JsonReader reader(text);
    if (!reader.Ok()) {
        error = reader.Error();
        return std::nullopt;
    }
    ReleaseInfo release;
    if (!reader.Read("versionCode", release.VersionCode)) {
        error = "no 32-bit integer member \"versionCode\"";
        return std::nullopt;
    }
    if (!reader.Read("apk", release.Apk) || release.Apk.empty()) {
        error = "no non-empty string member \"apk\"";
        return std::nullopt;
    }
    // The results go unchecked from here on, since a record without these members is still
    // accepted.
    reader.Read("versionName", release.VersionName);
    reader.Read("sha256", release.Sha256);
    reader.Read("size", release.Size);
    reader.Read("notes", release.Notes);
    return release;
}

}  // namespace tilewick
