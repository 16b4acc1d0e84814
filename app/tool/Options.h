#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "app/tool/Command.h"

namespace tilewick::tool {

// Parses "--name value" and "--name=value" (and bare "--flag" for declared flags). An unknown option,
// an option given twice or a missing value throws UsageError naming the option.
class Options {
public:
    Options(std::span<const std::string> args, std::set<std::string> valued,
            std::set<std::string> flags = {});

    bool Has(const std::string& name) const;
    std::optional<std::string> Text(const std::string& name) const;
    std::string RequiredText(const std::string& name) const;

    // Typed values; each throws UsageError "--name expects ..." when malformed.
    std::optional<uint32_t> U32(const std::string& name) const;
    std::optional<int32_t> I32(const std::string& name, int32_t min, int32_t max) const;
    std::optional<double> Number(const std::string& name) const;

    // Throws UsageError "--name is required".
    static UsageError Missing(const std::string& name);

private:
    std::map<std::string, std::string> _values;
    std::set<std::string> _flagsSeen;
};

// Strict decimal parsers shared by the options and by values inside them (lists, rectangles).
std::optional<uint32_t> ParseU32(std::string_view text);
std::optional<int32_t> ParseI32(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
// ParseI32 within min..max, or UsageError "<name> expects an integer from min to max, got '<text>'".
int32_t ReadI32(std::string_view text, int32_t min, int32_t max, const std::string& name);

}  // namespace tilewick::tool
