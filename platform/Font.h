#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tilewick::platform {

// The built-in interface font: DejaVu Sans and DejaVu Sans Bold, embedded into the program at build
// time, so no font file is read at run time. Lives for the whole process.
class Font {
public:
    static const Font& Default();

    const std::string& Name() const { return _name; }
    // The TrueType file of the regular or the bold face.
    std::span<const uint8_t> Data(bool bold) const { return bold ? _bold : _regular; }

private:
    Font(std::string name, std::span<const uint8_t> regular, std::span<const uint8_t> bold)
        : _name(std::move(name)), _regular(regular), _bold(bold) {}

    std::string _name;
    std::span<const uint8_t> _regular;
    std::span<const uint8_t> _bold;
};

}  // namespace tilewick::platform
