#pragma once

#include <cstdint>
#include <vector>

#include "core/ShapeDef.h"

namespace tilewick::core {

// One tray piece: a catalogue shape in one block colour, with a serial number unique within the run.
class Piece {
public:
    Piece(int32_t uid, const ShapeDef* shape, int32_t color) : _uid(uid), _shape(shape), _color(color) {}

    int32_t Uid() const { return _uid; }
    const ShapeDef* Shape() const { return _shape; }  // never null
    int32_t Color() const { return _color; }
    const std::vector<Cell>& Cells() const { return _shape->Cells; }
    int32_t Width() const { return _shape->Width; }
    int32_t Height() const { return _shape->Height; }
    int32_t Size() const { return _shape->Size(); }

private:
    int32_t _uid;
    const ShapeDef* _shape;
    int32_t _color;
};

}  // namespace tilewick::core
