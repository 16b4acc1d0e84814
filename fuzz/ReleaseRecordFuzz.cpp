// The release record reader, and the JSON reader under it with every member type it offers, on any
// text a release server may send as "version.json".
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/ReleaseInfo.h"
#include "platform/JsonReader.h"

namespace {

using tilewick::fuzz::Require;

// Every field type, read from one member.
void ReadEveryType(const tilewick::platform::JsonReader& reader, std::string_view member) {
    int32_t i32 = 0;
    int64_t i64 = 0;
    double number = 0;
    float single = 0;
    bool flag = false;
    std::string text;
    (void)reader.Read(member, i32);
    (void)reader.Read(member, i64);
    if (reader.Read(member, number)) Require(!std::isnan(number), "a number member is a number");
    if (reader.Read(member, single)) Require(std::isfinite(single), "a float member fits a float");
    (void)reader.Read(member, flag);
    (void)reader.Read(member, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto release = tilewick::ReleaseInfo::Parse(text, error);
    if (release) {
        Require(!release->Apk.empty(), "a record read has a package name");
    } else {
        Require(!error.empty(), "a record refused says why");
    }
    const tilewick::platform::JsonReader reader(text);
    Require(reader.Ok() == reader.Error().empty(), "the reader's error is empty exactly when it read");
    for (const std::string_view member : {"versionCode", "versionName", "apk", "sha256", "size", "notes", ""})
        ReadEveryType(reader, member);
    return 0;
}
