// The developer inspector (F1): the object tree with toggleable active flags, each component's
// registered fields with live editing of plain values, the time scale and the frame rate.
// Built on Dear ImGui's own widgets; only the window build has it.
#pragma once

namespace engine {

class World;

// Draws the inspector window into the current ImGui frame; `open` is cleared by its close box.
void drawDeveloperInspector(World& world, bool& open, float framesPerSecond);

}  // namespace engine
