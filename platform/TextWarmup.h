#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Font.h"
#include "platform/TextLine.h"

namespace tilewick::platform {

class TextRasterizer;

// Glyphs drawn into the atlas ahead of the frames that show them: the texts a scene may show later
// (a popup's words, the digits of a score) are queued here, one job per glyph of a face and size, and
// laid out a few at a time while frames have time to spare. The lines laid out are held, so the glyphs
// stay drawn for as long as the texts are queued here. Main thread only.
class TextWarmup {
public:
    using Clock = std::chrono::steady_clock;

    // Queues every glyph of utf8 at this face, weight and size that is not queued or drawn already.
    void Add(const Font& font, bool bold, int sizePx, std::string_view utf8);
    // Another set of texts follows: the glyphs held so far stay drawn until the new ones are, so a
    // glyph the new set shares is never drawn twice.
    void Replace();
    // Jobs are waiting.
    bool Pending() const { return !_jobs.empty(); }
    size_t PendingJobs() const { return _jobs.size(); }
    // Runs jobs until `deadline` has passed or none is left; no job starts after the deadline.
    // afterEach runs after every job, within the time: what a job wrote is best settled (its smaller
    // levels made, copied to the backend) while it is one glyph's few texels.
    void Run(TextRasterizer& text, Clock::time_point deadline, const std::function<void()>& afterEach = {});
    // Runs every job now.
    void Finish(TextRasterizer& text) { Run(text, Clock::time_point::max()); }

private:
    using Key = std::tuple<const Font*, bool, int, std::string>;
    std::deque<Key> _jobs;
    std::set<Key> _queued;  // every job of the current set, run or not
    std::vector<TextLine> _lines;
    std::vector<TextLine> _retiring;  // the previous set's, until the current one is done
};

}  // namespace tilewick::platform
