// The order widgets draw in, which is also the order presses see them in reverse: canvases by
// sortOrder (then scene order), and inside a canvas each object before its children, children
// in order. Only objects active in the hierarchy take part.
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

// Top-level canvases (a canvas inside another canvas draws as part of it), bottom first.
std::vector<Canvas*> canvasesInDrawOrder(World& world);
// The canvas's object and its active descendants, bottom first.
std::vector<GameObject*> widgetsInDrawOrder(Canvas& canvas);

}  // namespace engine
