# The tool's sources that need only the game rules (the play and sim commands and what they stand
# on): the whole tool natively, these alone under node in the browser build, so the same seed gives
# the same games and the same signature on both.
set(TILEWICK_TOOL_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameJson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonOut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Policy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimCommand.cpp
)
