#include "platform/JsonReader.h"

#include <gtest/gtest.h>

#include <limits>

namespace tilewick::platform {
namespace {

// A record filled by member names, as the release record is.
struct Record {
    int32_t VersionCode = -1;
    std::string VersionName = "default";
    int64_t Size = -1;
    bool Flag = false;
    double Ratio = -1.0;

    void Fill(const JsonReader& reader) {
        reader.Read("versionCode", VersionCode);
        reader.Read("versionName", VersionName);
        reader.Read("size", Size);
        reader.Read("flag", Flag);
        reader.Read("ratio", Ratio);
    }
};

TEST(JsonReaderTest, FillsMembersByNameAndIgnoresExtras) {
    JsonReader reader(R"({"extra":[1,2,{"x":null}],"versionName":"1.2.0","versionCode":12,
                         "size":5000000000,"flag":true,"ratio":0.25,"notes":"ünïcödé ✓"})");
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    Record record;
    record.Fill(reader);
    EXPECT_EQ(record.VersionCode, 12);
    EXPECT_EQ(record.VersionName, "1.2.0");
    EXPECT_EQ(record.Size, 5000000000);
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.Ratio, 0.25);
    std::string notes;
    EXPECT_TRUE(reader.Read("notes", notes));
    EXPECT_EQ(notes, "ünïcödé ✓");
}

TEST(JsonReaderTest, AbsentAndMistypedMembersKeepTheirDefaults) {
    const std::vector<std::string> texts = {
        R"({})",
        R"({"versionCode":"12","versionName":12,"size":"big","flag":1,"ratio":"0.5"})",
        R"({"versionCode":12.5,"size":1e300,"versionName":null,"flag":null,"ratio":null})",
        R"({"versionCode":2147483648,"size":18446744073709551615})",
        R"({"versionCode":-2147483649,"size":-9.3e18})",
        R"({"versionCode":[12],"versionName":{"a":"b"},"size":true,"flag":"true","ratio":[]})",
        R"({"VersionCode":12,"versionname":"x"})",
    };
    for (const std::string& text : texts) {
        JsonReader reader(text);
        ASSERT_TRUE(reader.Ok()) << text;
        Record record;
        record.Fill(reader);
        EXPECT_EQ(record.VersionCode, -1) << text;
        EXPECT_EQ(record.VersionName, "default") << text;
        EXPECT_EQ(record.Size, -1) << text;
        EXPECT_FALSE(record.Flag) << text;
        EXPECT_EQ(record.Ratio, -1.0) << text;
    }
}

TEST(JsonReaderTest, IntegersAtTheEdgesOfTheirRange) {
    JsonReader reader(R"({"a":2147483647,"b":-2147483648,"c":12.0,"d":-9223372036854775808,"e":1e2})");
    ASSERT_TRUE(reader.Ok());
    int32_t a = 0, b = 0, c = 0, e = 0;
    int64_t d = 0;
    EXPECT_TRUE(reader.Read("a", a));
    EXPECT_TRUE(reader.Read("b", b));
    EXPECT_TRUE(reader.Read("c", c));
    EXPECT_TRUE(reader.Read("d", d));
    EXPECT_TRUE(reader.Read("e", e));
    EXPECT_EQ(a, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(b, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(c, 12);
    EXPECT_EQ(d, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(e, 100);
}

TEST(JsonReaderTest, AFloatBeyondItsRangeIsMistyped) {
    JsonReader reader(R"({"huge":1e39,"fine":0.5})");
    float huge = 3.0f;
    float fine = 0.0f;
    EXPECT_FALSE(reader.Read("huge", huge));
    EXPECT_EQ(huge, 3.0f);
    EXPECT_TRUE(reader.Read("fine", fine));
    EXPECT_EQ(fine, 0.5f);
}

TEST(JsonReaderTest, TextThatIsNotAnObjectIsAnErrorWithAMessage) {
    const std::vector<std::string> texts = {
        "",
        "   ",
        "{",
        R"({"versionCode":12,)",
        R"({"a":1} trailing)",
        "<html>502 Bad Gateway</html>",
        "[1,2,3]",
        "null",
        "12",
        "\"text\"",
        std::string("{\"a\":\0}", 7),
        "\xff\xfe{}",
    };
    for (const std::string& text : texts) {
        JsonReader reader(text);
        EXPECT_FALSE(reader.Ok()) << text;
        EXPECT_NE(reader.Error(), "") << text;
        Record record;
        record.Fill(reader);  // reading from a failed reader is harmless
        EXPECT_EQ(record.VersionCode, -1);
    }
}

}  // namespace
}  // namespace tilewick::platform
