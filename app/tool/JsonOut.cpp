/*
 * Builds JSON text by appending to one string, while a stack with one flag per open object or
 * array decides where commas go. Each value writer calls BeforeValue first, and a key is a string
 * plus a colon that arms a flag, so the value after it gets no comma. Callers must pair each Begin
 * with its End and follow each key with one value.
 */
#include "app/tool/JsonOut.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tilewick::tool {

// In {"a":1,"b":2} the key "b" finds the object's flag true and writes the comma, then the 2 finds
// _afterKey set and writes none. At the top level the stack is empty, so nothing is added.
void JsonOut::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_needComma.empty()) {
        if (_needComma.back()) _text += ',';
        _needComma.back() = true;
    }
}

JsonOut& JsonOut::BeginObject() {
    BeforeValue();
    _text += '{';
    _needComma.push_back(false);
    return *this;
}

JsonOut& JsonOut::EndObject() {
    _text += '}';
    _needComma.pop_back();
    return *this;
}

JsonOut& JsonOut::BeginArray() {
    BeforeValue();
    _text += '[';
    _needComma.push_back(false);
    return *this;
}

JsonOut& JsonOut::EndArray() {
    _text += ']';
    _needComma.pop_back();
    return *this;
}

JsonOut& JsonOut::Key(std::string_view key) {
    String(key);
    _text += ':';
    _afterKey = true;
    return *this;
}

JsonOut& JsonOut::Int(int64_t value) {
    BeforeValue();
    _text += std::to_string(value);
    return *this;
}

JsonOut& JsonOut::UInt(uint64_t value) {
    BeforeValue();
    _text += std::to_string(value);
    return *this;
}

namespace {
template <typename T>
std::string Shortest(T value) {
    if (!std::isfinite(value)) return "null";  // JSON has no infinities or NaN
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room and its error code can be ignored.
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}
}  // namespace

JsonOut& JsonOut::Float(float value) {
    BeforeValue();
    _text += Shortest(value);
    return *this;
}

JsonOut& JsonOut::Double(double value) {
    BeforeValue();
    _text += Shortest(value);
    return *this;
}

JsonOut& JsonOut::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
    return *this;
}

JsonOut& JsonOut::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

JsonOut& JsonOut::String(std::string_view value) {
    BeforeValue();
    _text += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters below 0x20;
    // they are copied unchanged.
    for (unsigned char c : value) {
        switch (c) {
            case '"':
                _text += "\\\"";
                break;
            case '\\':
                _text += "\\\\";
                break;
            case '\n':
                _text += "\\n";
                break;
            case '\r':
                _text += "\\r";
                break;
            case '\t':
                _text += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    _text += escaped;
                } else {
                    _text += static_cast<char>(c);
                }
        }
    }
    _text += '"';
    return *this;
}

JsonOut& JsonOut::Raw(std::string_view json) {
    BeforeValue();
    _text += json;
    return *this;
}

}  // namespace tilewick::tool
