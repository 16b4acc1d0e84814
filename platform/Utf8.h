#pragma once

#include <cstdint>
#include <string_view>

namespace tilewick::platform {

// Reads code points from UTF-8. What is not a code point reads as one U+FFFD per piece:
// - a byte that cannot begin a sequence (a continuation byte on its own, 0xF8 to 0xFF) is a piece by
//   itself, so a run of stray continuation bytes reads as one U+FFFD each;
// - a sequence cut short is its lead byte and the continuation bytes that follow it; the byte that
//   cut it is read next;
// - a whole sequence for a surrogate or a value past U+10FFFF is one piece.
// Overlong forms are not checked: they read as the value they encode.
class Utf8Decoder {
public:
    explicit Utf8Decoder(std::string_view text) : _text(text) {}

    bool Done() const { return _at >= _text.size(); }
    // Bytes read so far: the code point Next() returned last ends here.
    size_t Position() const { return _at; }

    char32_t Next() {
        constexpr char32_t Replacement = 0xFFFD;
        const auto lead = static_cast<uint8_t>(_text[_at++]);
        int more = 0;
        char32_t c = 0;
        if (lead < 0x80) return lead;
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            c = lead & 0x07;
        } else {
            return Replacement;
        }
        for (; more > 0; --more) {
            if (Done() || (static_cast<uint8_t>(_text[_at]) & 0xC0) != 0x80) return Replacement;
            c = (c << 6) | (static_cast<uint8_t>(_text[_at++]) & 0x3F);
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return Replacement;
        return c;
    }

private:
    std::string_view _text;
    size_t _at = 0;
};

}  // namespace tilewick::platform
