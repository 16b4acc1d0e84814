#include "core/BoardRules.h"

#include <gtest/gtest.h>

#include "core/Shapes.h"

using namespace tilewick::core;

TEST(BoardRules, EmptyBoardClearsNothing) {
    const Board board = BoardRules::Create();
    EXPECT_EQ(BoardRules::FindClears(board), ClearResult::None());
}
