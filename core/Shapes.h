#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ShapeDef.h"

namespace tilewick::core::Shapes {

// One source row of the catalogue table.
struct Entry {
    std::string Id;
    std::string Family;
    double Weight;
    std::vector<std::string> Art;  // top row first; '#' is a filled cell, anything else empty

    Entry(std::string id, std::string family, double weight, std::vector<std::string> art)
        : Id(std::move(id)), Family(std::move(family)), Weight(weight), Art(std::move(art)) {}
};

// The 37 catalogue shapes in table order, built on first use and shared for the whole run.
std::span<const ShapeDef* const> All();

// Looks a catalogue shape up by id; null when there is none.
const ShapeDef* Find(std::string_view id);

// Parses one entry. Throws std::logic_error "Shape '<id>' has no filled cells" for an empty picture.
std::unique_ptr<ShapeDef> Parse(const Entry& entry);

}  // namespace tilewick::core::Shapes
