// Web build only (forced into every C++ file of the browser build): what this toolchain's libc++ 13
// lacks and the shared code uses. Floating-point charconv goes through the C library: parsing keeps
// from_chars' rules (no leading space or '+', stops where the number ends); printing gives the shortest
// text that reads back to the same value, in printf's %g form.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace tilewick::web_compat {
template <typename T, typename Parse>
std::from_chars_result FromChars(const char* first, const char* last, T& value, Parse parse) {
    const std::string text(first, last);
    const char* c = text.c_str();
    if (text.empty() || std::isspace(static_cast<unsigned char>(c[0])) || c[0] == '+')
        return {first, std::errc::invalid_argument};
    const size_t sign = c[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && c[sign] == '0' && (c[sign + 1] == 'x' || c[sign + 1] == 'X')) {
        value = sign ? -T(0) : T(0);  // from_chars reads "0x1" as 0 followed by "x1"
        return {first + sign + 1, std::errc{}};
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = parse(c, &end);
    if (end == c) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - c);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, int maxDigits) {
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        T back;
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(text, nullptr);
        else
            back = std::strtod(text, nullptr);
        if (back == value) break;
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc{}};
}
}  // namespace tilewick::web_compat

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tilewick::web_compat::FromChars(first, last, value,
                                           [](const char* c, char** e) { return std::strtod(c, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tilewick::web_compat::FromChars(first, last, value,
                                           [](const char* c, char** e) { return std::strtof(c, e); });
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tilewick::web_compat::ToChars(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return tilewick::web_compat::ToChars(first, last, value, 9);
}
#ifndef __cpp_lib_bit_cast
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif
}  // namespace std
#endif
