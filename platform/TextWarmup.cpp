#include "platform/TextWarmup.h"

#include "platform/TextRasterizer.h"
#include "platform/Utf8.h"

namespace tilewick::platform {

void TextWarmup::Add(const Font& font, bool bold, int sizePx, std::string_view utf8) {
    if (sizePx < 1) return;
    size_t start = 0;
    for (Utf8Decoder text(utf8); !text.Done();) {
        text.Next();
        const size_t end = text.Position();
        Key key{&font, bold, sizePx, std::string(utf8.substr(start, end - start))};
        start = end;
        if (_queued.insert(key).second) _jobs.push_back(std::move(key));
    }
}

void TextWarmup::Replace() {
    // Lines of a set replaced before it was done go at once: their glyphs were never shown.
    if (_retiring.empty()) _retiring = std::move(_lines);
    _lines.clear();
    _jobs.clear();
    _queued.clear();
}

void TextWarmup::Run(TextRasterizer& text, Clock::time_point deadline,
                     const std::function<void()>& afterEach) {
    while (!_jobs.empty() && Clock::now() < deadline) {
        const auto& [font, bold, sizePx, glyph] = _jobs.front();
        TextLine& line = _lines.emplace_back();
        text.Layout(*font, bold, sizePx, glyph, line);
        // A glyph without ink (a space) holds nothing.
        if (line.Empty()) _lines.pop_back();
        _jobs.pop_front();
        if (afterEach) afterEach();
    }
    if (_jobs.empty()) _retiring.clear();
}

}  // namespace tilewick::platform
