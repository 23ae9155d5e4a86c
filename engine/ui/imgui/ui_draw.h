// Draws every active canvas's widgets into an ImGui draw list, bottom first: images (colour and
// fill), buttons (their image tinted by the interactable or disabled colour), meshes (their own
// coloured triangles), sliders (track, fill, handle), toggles (box and check) and labels (plain
// or rich text). A widget turned about z draws turned about its pivot, and so does everything
// inside it. ImGui is only the painter here: which widget a press hits is the UiSystem's
// business, and it does not know about turns.
#pragma once

#include "engine/core/math.h"

struct ImDrawList;

namespace engine {

class World;

void drawUi(World& world, ImDrawList& list, Vector2 screenSize);

}  // namespace engine
