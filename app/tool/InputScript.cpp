#include "app/tool/InputScript.h"

#include <map>
#include <sstream>

#include "app/tool/Command.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"

namespace tilewick::tool {
namespace {

using Kind = platform::InputEvent::Kind;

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
    std::optional<platform::Rect> Rect() {
        return _next < _words.size() ? ParseRect(_words[_next++]) : std::nullopt;
    }

private:
    std::vector<std::string> _words;
    size_t _next = 0;
};

bool ReadArgs(const Verb& verb, Words& words, platform::InputEvent& event) {
    switch (verb.Args) {
        case Shape::Bare:
            return true;
        case Shape::FingerPoint:
            if (!words.Int(event.Id, 0)) return false;
            [[fallthrough]];
        case Shape::Point:
            return words.Float(event.Position.X) && words.Float(event.Position.Y);
        case Shape::Resize:
            if (!words.Int(event.Width, 1) || !words.Int(event.Height, 1)) return false;
            if (words.Left() > 0) {
                event.SafeArea = words.Rect();
                return event.SafeArea.has_value();
            }
            return true;
    }
    return false;
}

}  // namespace

std::vector<ScriptEvent> ParseInputScript(std::istream& in, const std::string& option) {
    std::vector<ScriptEvent> events;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;

        auto fail = [&](const std::string& why) {
            return UsageError(option + " line " + std::to_string(number) + ": " + why + ": '" + line + "'");
        };
        const auto frame = ParseI32(words[0]);
        if (!frame || *frame < 0) throw fail("expects a frame number (0 or more) first");
        if (words.size() < 2) throw fail("expects an event after the frame");
        const auto verb = Verbs().find(words[1]);
        if (verb == Verbs().end()) throw fail("unknown event '" + words[1] + "'");

        ScriptEvent scripted;
        scripted.Frame = *frame;
        scripted.Event.Type = verb->second.Type;
        Words args(std::vector<std::string>(words.begin() + 2, words.end()));
        if (!ReadArgs(verb->second, args, scripted.Event) || args.Left() != 0) {
            throw fail("malformed arguments for " + words[1]);
        }
        events.push_back(scripted);
    }
    return events;
}

}  // namespace tilewick::tool
