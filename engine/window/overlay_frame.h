// The 2D layer of a window frame, shared by the desktop window and the browser page: once the
// host has begun its ImGui frame, either the message that stands instead of the game or the
// game's UI, then the developer inspector, then ImGui's drawing into the whole drawable, whose
// draw calls are counted into the frame's render stats.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class World;

struct OverlayFrame {
    Vector2 size;  // in the UI's units: window points on the desktop, CSS pixels on the page
    int drawableWidth = 1;
    int drawableHeight = 1;
    float framesPerSecond = 0;
    const char* howToLeave = "";  // the message panel's last line
};

void drawOverlayFrame(World& world, const OverlayFrame& frame, const std::string& message, bool& inspectorOpen);

}  // namespace engine
