// The panel a window shows instead of the game when it cannot run (refused game data, a world
// stopped with a reason): the reason, wrapped to the width, and how to leave.
#pragma once

#include <string>

namespace engine {

// Inside an ImGui frame; `howToLeave` is the last line ("Close the window to quit.").
void drawMessagePanel(const std::string& message, const char* howToLeave, float width, float height);

}  // namespace engine
