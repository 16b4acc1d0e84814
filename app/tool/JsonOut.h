#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tilewick::tool {

// A compact JSON writer: no spaces, keys in the order written, so two runs compare byte for byte.
// Integers print as integers; a float prints in the shortest form that reads back to the same float,
// a double likewise for the same double.
class JsonOut {
public:
    JsonOut& BeginObject();
    JsonOut& EndObject();
    JsonOut& BeginArray();
    JsonOut& EndArray();
    JsonOut& Key(std::string_view key);

    JsonOut& Int(int64_t value);
    JsonOut& UInt(uint64_t value);
    JsonOut& Float(float value);
    JsonOut& Double(double value);
    JsonOut& Bool(bool value);
    JsonOut& Null();
    JsonOut& String(std::string_view value);
    // An already formatted JSON value.
    JsonOut& Raw(std::string_view json);

    const std::string& Str() const { return _text; }

private:
    void BeforeValue();

    std::string _text;
    std::vector<bool> _needComma;  // one entry per open object or array
    bool _afterKey = false;
};

}  // namespace tilewick::tool
