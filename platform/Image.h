#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tilewick::platform {

// An 8-bit RGBA picture in memory, top row first (as a PNG stores it): a captured frame or a
// sprite written out by the tool.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<uint8_t> rgbaTopFirst);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Rgba() const { return _rgba; }
    bool Empty() const { return _width == 0 || _height == 0; }

    // The pixel at (x, y) in screen coordinates: from the left and from the bottom. Transparent black
    // outside the picture.
    std::array<uint8_t, 4> At(int x, int y) const;

    // Writes a PNG file (8-bit RGBA); false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
};

}  // namespace tilewick::platform
