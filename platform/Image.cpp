#include "platform/Image.h"

#include <stb_image_write.h>

namespace tilewick::platform {

Image::Image(int width, int height, std::vector<uint8_t> rgbaTopFirst)
    : _width(width), _height(height), _rgba(std::move(rgbaTopFirst)) {
    if (_width < 0 || _height < 0 ||
        _rgba.size() != static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) {
        _width = 0;
        _height = 0;
        _rgba.clear();
    }
}

std::array<uint8_t, 4> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    size_t row = static_cast<size_t>(_height - 1 - y);
    size_t i = (row * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {_rgba[i], _rgba[i + 1], _rgba[i + 2], _rgba[i + 3]};
}

bool Image::WritePng(const std::string& path) const {
    if (Empty()) return false;
    return stbi_write_png(path.c_str(), _width, _height, 4, _rgba.data(), _width * 4) != 0;
}

}  // namespace tilewick::platform
