#include "platform/sdl/ShaperKerning.h"

#include <hb.h>

namespace tilewick::platform {

namespace {
// Room for the pairs of a few hundred different neighbours before the table grows.
constexpr size_t InitialPairs = 1024;
}  // namespace

ShaperKerning::ShaperKerning(std::span<const uint8_t> face, int sizePx) {
    hb_blob_t* blob =
        hb_blob_create(reinterpret_cast<const char*>(face.data()), static_cast<unsigned int>(face.size()),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, 0);
    _font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // The scale SDL2_ttf's shaper runs at: the pixel size in 1/64 pixels.
    hb_font_set_scale(_font, sizePx * 64, sizePx * 64);
    _buffer = hb_buffer_create();
    _pairs.resize(InitialPairs);
}

ShaperKerning::~ShaperKerning() {
    hb_buffer_destroy(_buffer);
    hb_font_destroy(_font);
}

int ShaperKerning::Between(char32_t left, char32_t right) {
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    if (key == 0) return 0;
    Pair& slot = Slot(key);
    if (slot.Key == key) return slot.Kerning;
    const int kerning = Shape(left, right);
    slot = {key, kerning};
    if (++_used * 4 >= _pairs.size() * 3) Grow();
    return kerning;
}

ShaperKerning::Pair& ShaperKerning::Slot(uint64_t key) {
    const size_t mask = _pairs.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (_pairs[i].Key != 0 && _pairs[i].Key != key) i = (i + 1) & mask;
    return _pairs[i];
}

void ShaperKerning::Grow() {
    std::vector<Pair> old(_pairs.size() * 2);
    old.swap(_pairs);
    for (const Pair& p : old)
        if (p.Key != 0) Slot(p.Key) = p;
}

int ShaperKerning::Shape(char32_t left, char32_t right) {
    // The shaper adds the kerning to the first glyph's advance.
    hb_buffer_clear_contents(_buffer);
    const uint32_t text[2] = {left, right};
    hb_buffer_add_utf32(_buffer, text, 2, 0, 2);
    // As SDL2_ttf sets the buffer up: left to right, the script left unknown (so the font's default
    // script's features apply, which for DejaVu carries no kerning), the rest guessed.
    hb_buffer_set_direction(_buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(_buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_guess_segment_properties(_buffer);
    hb_feature_t kern{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(_font, _buffer, &kern, 1);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(_buffer, nullptr);
    // Two glyphs for two characters; a ligature has no pair to kern.
    if (count != 2) return 0;
    return position[0].x_advance - hb_font_get_glyph_h_advance(_font, info[0].codepoint);
}

}  // namespace tilewick::platform
