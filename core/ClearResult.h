#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tilewick::core {

// What one board has to clear. Immutable and shared by pointer; None() is one shared instance.
class ClearResult {
public:
    ClearResult(std::vector<int32_t> rows, std::vector<int32_t> cols, std::vector<int32_t> cells)
        : Rows(std::move(rows)), Cols(std::move(cols)), Cells(std::move(cells)) {}

    const std::vector<int32_t> Rows;   // full rows, ascending
    const std::vector<int32_t> Cols;   // full columns, ascending
    const std::vector<int32_t> Cells;  // board indices, each once: rows' runs first, then columns'

    int32_t Lines() const { return static_cast<int32_t>(Rows.size() + Cols.size()); }

    // The shared result of a board on which nothing is full.
    static const std::shared_ptr<const ClearResult>& None();
};

using ClearResultPtr = std::shared_ptr<const ClearResult>;

}  // namespace tilewick::core
