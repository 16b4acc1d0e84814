/*
 * Sorts command-line arguments into a map of valued options and a set of flags, then answers typed
 * lookups from them. The constructor checks names, repeats and missing values; the content of a
 * value is checked only when a typed getter reads it. An absent option gives an empty optional, so
 * the caller picks the default or throws Missing.
 */
#include "app/tool/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tilewick::tool {

Options::Options(std::span<const std::string> args, std::set<std::string> valued,
                 std::set<std::string> flags) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind from position 0 can only match at the start, so this is a prefix test; the size
        // check refuses a bare "--".
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) throw UsageError("unexpected argument '" + arg + "'");
        const size_t eq = arg.find('=');
        // Without a '=', eq is npos and substr returns the whole argument.
        const std::string name = arg.substr(0, eq);
        if (flags.count(name)) {
            if (eq != std::string::npos) throw UsageError(name + " takes no value");
            if (!_flagsSeen.insert(name).second) throw UsageError(name + " given twice");
            continue;
        }
        if (!valued.count(name)) throw UsageError("unknown option " + name);
        std::string value;
        if (eq != std::string::npos) {
            // Only the first '=' splits, so "--a=b=c" stores "b=c", and "--a=" stores an empty
            // value that still counts as given.
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) throw UsageError(name + " expects a value");
            // The next argument is taken whatever it looks like, which lets a negative number such
            // as -5 be a value.
            value = args[++i];
        }
        if (!_values.emplace(name, value).second) throw UsageError(name + " given twice");
    }
}

bool Options::Has(const std::string& name) const {
    return _values.count(name) || _flagsSeen.count(name);
}

std::optional<std::string> Options::Text(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

std::string Options::RequiredText(const std::string& name) const {
    auto text = Text(name);
    if (!text) throw Missing(name);
    return *text;
}

// Builds the error and returns it; the caller has to throw it.
UsageError Options::Missing(const std::string& name) {
    return UsageError(name + " is required");
}

std::optional<uint32_t> Options::U32(const std::string& name) const {
    auto text = Text(name);
    if (!text) return std::nullopt;
    auto value = ParseU32(*text);
    if (!value) throw UsageError(name + " expects an unsigned 32-bit decimal integer, got '" + *text + "'");
    return value;
}

std::optional<int32_t> Options::I32(const std::string& name, int32_t min, int32_t max) const {
    auto text = Text(name);
    if (!text) return std::nullopt;
    return ReadI32(*text, min, max, name);
}

std::optional<double> Options::Number(const std::string& name) const {
    auto text = Text(name);
    if (!text) return std::nullopt;
    auto value = ParseNumber(*text);
    if (!value) throw UsageError(name + " expects a number, got '" + *text + "'");
    return value;
}

namespace {
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end short
    // of the text's end and is refused. A value too large for T comes back as an error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<uint32_t> ParseU32(std::string_view text) {
    if (!text.empty() && text.front() == '-') return std::nullopt;
    return ParseWhole<uint32_t>(text);
}

std::optional<int32_t> ParseI32(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

int32_t ReadI32(std::string_view text, int32_t min, int32_t max, const std::string& name) {
    const auto value = ParseI32(text);
    // Both bounds are inclusive, and malformed text gets the same message as a number out of
    // range.
    if (!value || *value < min || *value > max) {
        throw UsageError(name + " expects an integer from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", got '" + std::string(text) + "'");
    }
    return *value;
}

std::optional<double> ParseNumber(std::string_view text) {
    auto value = ParseWhole<double>(text);
    // from_chars also reads "inf" and "nan" as doubles, so they are turned away here.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace tilewick::tool
