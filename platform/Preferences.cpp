#include "platform/Preferences.h"

#include "platform/Fnv1a.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

namespace tilewick::platform {
namespace {

// File layout, all text:
//   line 1: Magic, a space, the FNV-1a 64-bit hash of the body as 16 hex digits, a space, the
//           body's length in bytes
//   body:   one "key=value" line per entry, keys percent-encoded where they hold '%', '=', or a
//           control character
// The hash and the length catch a file cut short or overwritten; anything unexpected means "empty".
constexpr std::string_view Magic = "tilewick-preferences-1";

std::string EncodeKey(std::string_view key) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if (c == '%' || c == '=' || c < 0x20 || c == 0x7F) {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 0x0Fu]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> DecodeKey(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

template <typename Number>
bool ParseWhole(std::string_view text, Number& value, int base = 10) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::string Serialise(const std::map<std::string, int32_t, std::less<>>& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        body += EncodeKey(key);
        body += '=';
        body += std::to_string(value);
        body += '\n';
    }
    char header[64];
    std::snprintf(header, sizeof header, " %016llx %zu\n", static_cast<unsigned long long>(Fnv1a::Of(body)),
                  body.size());
    return std::string(Magic) + header + body;
}

// The entries of `text`, or no result when anything about it is wrong.
std::optional<std::map<std::string, int32_t, std::less<>>> Parse(std::string_view text) {
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return std::nullopt;
    const std::string_view header = text.substr(0, headerEnd);
    const std::string_view body = text.substr(headerEnd + 1);
    if (header.substr(0, Magic.size()) != Magic || header.size() < Magic.size() + 1 ||
        header[Magic.size()] != ' ') {
        return std::nullopt;
    }
    const std::string_view rest = header.substr(Magic.size() + 1);
    const size_t space = rest.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    uint64_t hash = 0;
    size_t length = 0;
    if (!ParseWhole(rest.substr(0, space), hash, 16) || !ParseWhole(rest.substr(space + 1), length)) {
        return std::nullopt;
    }
    if (length != body.size() || hash != Fnv1a::Of(body)) return std::nullopt;

    std::map<std::string, int32_t, std::less<>> values;
    size_t start = 0;
    while (start < body.size()) {
        const size_t end = body.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = body.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.rfind('=');
        if (equals == std::string_view::npos) return std::nullopt;
        std::optional<std::string> key = DecodeKey(line.substr(0, equals));
        int32_t value = 0;
        if (!key || !ParseWhole(line.substr(equals + 1), value)) return std::nullopt;
        values[std::move(*key)] = value;
    }
    return values;
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::optional<int32_t> Find(const std::map<std::string, int32_t, std::less<>>& values, std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

}  // namespace

Preferences::Preferences(std::unique_ptr<PreferenceStorage> storage, WarningSink warn)
    : _storage(std::move(storage)), _warn(std::move(warn)) {
    Rebase(_storage->Load());
    _storage->WhenSettled([this](PreferenceStorage::Settled settled) { Settle(settled); });
}

Preferences::Preferences(std::filesystem::path folder, WarningSink warn)
    : Preferences(std::make_unique<FilePreferenceStorage>(std::move(folder)), std::move(warn)) {}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    return Find(_values, key).value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    Record(key, {Operation::Kind::Set, value, ++_lastNumber});
}

void Preferences::AddInt(std::string_view key, int32_t amount) {
    Record(key, {Operation::Kind::Add, amount, ++_lastNumber});
}

void Preferences::RaiseInt(std::string_view key, int32_t floor) {
    Record(key, {Operation::Kind::Raise, floor, ++_lastNumber});
}

bool Preferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

bool Preferences::Flush() {
    return Update({});
}

bool Preferences::Update(const std::function<void(Preferences&)>& change) {
    if (_writingUpTo) {
        if (change) change(*this);
        _flushAgain = true;
        return true;
    }
    bool changed = false;
    const PreferenceStorage::Outcome outcome = _storage->Update([&](const std::optional<std::string>& kept) {
        const bool readable = Rebase(kept);
        if (change) change(*this);
        changed = true;
        return PreferenceStorage::Rewrite{Serialise(_values), kept.has_value() && !readable};
    });
    if (!changed && change) change(*this);
    ReportKeptAside();
    switch (outcome) {
        case PreferenceStorage::Outcome::Failed:
            ReportFailure();
            return false;
        case PreferenceStorage::Outcome::Pending:
            _writingUpTo = _lastNumber;
            return true;
        case PreferenceStorage::Outcome::Unchanged:
        case PreferenceStorage::Outcome::Written:
            break;
    }
    _unflushed.clear();
    return true;
}

void Preferences::Settle(PreferenceStorage::Settled settled) {
    if (!_writingUpTo) return;
    const uint64_t wrote = *_writingUpTo;
    _writingUpTo.reset();
    ReportKeptAside();
    bool again = std::exchange(_flushAgain, false);
    switch (settled) {
        case PreferenceStorage::Settled::Written:
            DropKeptUpTo(wrote);
            break;
        case PreferenceStorage::Settled::Refused:
            // Nothing of this write was kept: all of it goes again, on top of what the other kept.
            again = true;
            break;
        case PreferenceStorage::Settled::Failed:
            ReportFailure();
            break;
    }
    if (again) (void)Flush();
}

void Preferences::DropKeptUpTo(uint64_t last) {
    for (auto it = _unflushed.begin(); it != _unflushed.end();) {
        std::vector<Operation>& operations = it->second;
        operations.erase(
            std::remove_if(operations.begin(), operations.end(),
                           [last](const Operation& operation) { return operation.Number <= last; }),
            operations.end());
        it = operations.empty() ? _unflushed.erase(it) : std::next(it);
    }
}

void Preferences::ReportKeptAside() {
    if (const std::string aside = _storage->KeptAside(); !aside.empty()) {
        WarnOnce(_warnedKeptAside, "[Tilewick] Cannot read the saved preferences; kept that file as " +
                                       aside + " and started anew");
    }
}

void Preferences::ReportFailure() {
    if (const std::string failure = _storage->LastFailure(); !failure.empty())
        WarnOnce(_warnedFailure, "[Tilewick] Cannot save preferences in " + failure);
}

int32_t Preferences::Operation::On(std::optional<int32_t> kept) const {
    switch (What) {
        case Kind::Set:
            return Value;
        case Kind::Add:
            return SaturatingAdd(kept.value_or(0), Value);
        case Kind::Raise:
            return std::max(kept.value_or(0), Value);
    }
    return Value;
}

void Preferences::Record(std::string_view key, Operation operation) {
    _values.insert_or_assign(std::string(key), operation.On(Find(_values, key)));
    std::vector<Operation>& operations = _unflushed.try_emplace(std::string(key)).first->second;
    if (operation.What == Operation::Kind::Set) operations.clear();
    operations.push_back(operation);
}

bool Preferences::Rebase(const std::optional<std::string>& kept) {
    std::optional<Values> values = kept ? Parse(*kept) : std::nullopt;
    // Nothing readable kept: the values in memory are the best there is (none yet when loading).
    if (!values) return false;
    for (const auto& [key, operations] : _unflushed) {
        std::optional<int32_t> value = Find(*values, key);
        for (const Operation& operation : operations) value = operation.On(value);
        values->insert_or_assign(key, *value);
    }
    _values = std::move(*values);
    return true;
}

void Preferences::WarnOnce(bool& warned, const std::string& message) {
    if (warned) return;
    warned = true;
    if (_warn) _warn(message);
}

}  // namespace tilewick::platform
