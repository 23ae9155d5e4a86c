// Draws every active canvas's widgets into an ImGui draw list, bottom first: images (colour and
// fill), buttons (their image tinted by the interactable or disabled colour), sliders (track,
// fill, handle), toggles (box and check) and labels (plain or rich text). ImGui is only the
// painter here: which widget a press hits is the UiSystem's business.
#pragma once

#include "engine/core/math.h"

struct ImDrawList;

namespace engine {

class World;

void drawUi(World& world, ImDrawList& list, Vector2 screenSize);

}  // namespace engine
