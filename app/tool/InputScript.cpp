#include "app/tool/InputScript.h"

#include <map>
#include <sstream>

#include "app/tool/Command.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"
#include "app/tool/SpriteLimit.h"
#include "game/Layout.h"

namespace tilewick::tool {
namespace {

using Kind = platform::InputEvent::Kind;

// A refused line is quoted in the error up to this many bytes, then cut with "...".
constexpr size_t MaxQuotedBytes = 80;

std::string Quoted(const std::string& line) {
    if (line.size() <= MaxQuotedBytes) return "'" + line + "'";
    return "'" + line.substr(0, MaxQuotedBytes) + "...'";
}

enum class Shape { Point, FingerPoint, Bare, Resize };

struct Verb {
    Kind Type;
    Shape Args;
};

const std::map<std::string, Verb>& Verbs() {
    static const std::map<std::string, Verb> verbs = {
        {"mouse-down", {Kind::MouseDown, Shape::Point}},
        {"mouse-move", {Kind::MouseMove, Shape::Point}},
        {"mouse-up", {Kind::MouseUp, Shape::Point}},
        {"touch-down", {Kind::TouchDown, Shape::FingerPoint}},
        {"touch-move", {Kind::TouchMove, Shape::FingerPoint}},
        {"touch-up", {Kind::TouchUp, Shape::FingerPoint}},
        {"touch-cancel", {Kind::TouchCancel, Shape::FingerPoint}},
        {"pause", {Kind::Pause, Shape::Bare}},
        {"resume", {Kind::Resume, Shape::Bare}},
        {"focus-lost", {Kind::FocusLost, Shape::Bare}},
        {"focus-gained", {Kind::FocusGained, Shape::Bare}},
        {"resize", {Kind::Resize, Shape::Resize}},
    };
    return verbs;
}

// Reads the line's words after the verb, in order.
class Words {
public:
    explicit Words(std::vector<std::string> words) : _words(std::move(words)) {}
    size_t Left() const { return _words.size() - _next; }
    bool Float(float& out) {
        if (_next >= _words.size()) return false;
        auto value = ParseFloat(_words[_next++]);
        if (value) out = *value;
        return value.has_value();
    }
    bool Int(int& out, int min) {
        if (_next >= _words.size()) return false;
        auto value = ParseI32(_words[_next++]);
        if (value && *value >= min) out = *value;
        return value.has_value() && *value >= min;
    }
    std::optional<std::string_view> Word() {
        if (_next >= _words.size()) return std::nullopt;
        return _words[_next++];
    }

private:
    std::vector<std::string> _words;
    size_t _next = 0;
};

// A resize gets every check of the screen options (--width, --height, --safe and the sprite sizes at
// the run's density); a value they refuse throws UsageError naming it as the line's word.
bool ReadResize(Words& words, float dpi, platform::InputEvent& event) {
    static const ScreenNames names{"resize width", "resize height", "--dpi", "resize safe area"};
    const auto width = words.Word();
    const auto height = words.Word();
    if (!width || !height) return false;
    const auto safe = words.Word();
    const ScreenOptions screen = ScreenOptions::ReadSized(*width, *height, safe, dpi, names);
    RequireDrawableSprites(Layout::Compute(screen.Width, screen.Height, screen.Safe, screen.Dpi), screen,
                           "screenshot", names);
    event.Width = screen.Width;
    event.Height = screen.Height;
    if (safe) event.SafeArea = screen.Safe;
    return true;
}

bool ReadArgs(const Verb& verb, Words& words, float dpi, platform::InputEvent& event) {
    switch (verb.Args) {
        case Shape::Bare:
            return true;
        case Shape::FingerPoint:
            if (!words.Int(event.Id, 0)) return false;
            [[fallthrough]];
        case Shape::Point:
            return words.Float(event.Position.X) && words.Float(event.Position.Y);
        case Shape::Resize:
            return ReadResize(words, dpi, event);
    }
    return false;
}

}  // namespace

std::vector<ScriptEvent> ParseInputScript(std::istream& in, const std::string& option, float dpi) {
    std::vector<ScriptEvent> events;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;

        auto fail = [&](const std::string& why) {
            return UsageError(option + " line " + std::to_string(number) + ": " + why + ": " + Quoted(line));
        };
        const auto frame = ParseI32(words[0]);
        if (!frame || *frame < 0) throw fail("expects a frame number (0 or more) first");
        if (words.size() < 2) throw fail("expects an event after the frame");
        const auto verb = Verbs().find(words[1]);
        if (verb == Verbs().end()) throw fail("unknown event " + Quoted(words[1]));

        ScriptEvent scripted;
        scripted.Frame = *frame;
        scripted.Event.Type = verb->second.Type;
        Words args(std::vector<std::string>(words.begin() + 2, words.end()));
        bool read = false;
        try {
            read = ReadArgs(verb->second, args, dpi, scripted.Event);
        } catch (const UsageError& refused) {
            throw fail(refused.what());
        }
        if (!read || args.Left() != 0) throw fail("malformed arguments for " + words[1]);
        events.push_back(scripted);
    }
    return events;
}

}  // namespace tilewick::tool
