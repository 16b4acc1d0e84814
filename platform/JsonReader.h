#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tilewick::platform {

// Reads one JSON object and fills a record's fields by member name. Absent members, members of the
// wrong type or out of the field's range leave the field as it was (its default); extra members are
// ignored. Only text that is not JSON at all, or JSON whose top level is not an object, is an error.
// Threads: one reader belongs to one thread.
//
//     JsonReader reader(text);
//     if (!reader.Ok()) Warn(reader.Error());
//     reader.Read("versionCode", versionCode);
class JsonReader {
public:
    explicit JsonReader(std::string_view text);
    ~JsonReader();
    JsonReader(JsonReader&&) noexcept;
    JsonReader& operator=(JsonReader&&) noexcept;

    bool Ok() const { return _error.empty(); }
    // Why the text could not be read; empty when Ok().
    const std::string& Error() const { return _error; }

    // Each returns true and sets `field` only when the member exists and fits the field's type: an
    // integer member must be an integral number within the field's range; a float or double member
    // any number; a string member a string; a bool member true or false.
    bool Read(std::string_view member, int32_t& field) const;
    bool Read(std::string_view member, int64_t& field) const;
    bool Read(std::string_view member, double& field) const;
    bool Read(std::string_view member, float& field) const;
    bool Read(std::string_view member, bool& field) const;
    bool Read(std::string_view member, std::string& field) const;

private:
    struct Document;
    std::unique_ptr<Document> _document;
    std::string _error;
};

}  // namespace tilewick::platform
