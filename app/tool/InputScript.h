#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/InputEvent.h"

namespace tilewick::tool {

// One line of a screenshot input script: the event and the frame at whose start it is applied.
struct ScriptEvent {
    int Frame = 0;
    platform::InputEvent Event;
};

// Reads a script, one event a line:
//   <frame> mouse-down X Y | mouse-move X Y | mouse-up X Y
//   <frame> touch-down ID X Y | touch-move ID X Y | touch-up ID X Y | touch-cancel ID X Y
//   <frame> pause | resume | focus-lost | focus-gained | resize W H [X,Y,W,H]
// Blank lines and lines starting with '#' are skipped. A resize gets the checks of the screen options at
// the run's density `dpi` (already checked). Throws UsageError naming `option` and the line.
std::vector<ScriptEvent> ParseInputScript(std::istream& in, const std::string& option, float dpi);

}  // namespace tilewick::tool
