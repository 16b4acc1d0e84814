#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "core/Board.h"

namespace tilewick::core::testing {

// A board from eight rows of text, top row first: '.' is empty, a digit is that colour, '#' colour 1.
inline Board BoardFromRows(const std::vector<std::string>& rows) {
    assert(rows.size() == 8);
    Board board{};
    for (size_t r = 0; r < 8; ++r) {
        assert(rows[r].size() == 8);
        for (size_t c = 0; c < 8; ++c) {
            const char ch = rows[r][c];
            board[r * 8 + c] = ch == '.' ? 0 : ch == '#' ? 1 : ch - '0';
        }
    }
    return board;
}

inline Board FullBoard(int32_t color = 1) {
    Board board;
    board.fill(color);
    return board;
}

}  // namespace tilewick::core::testing
