// What the desktop window and the browser page start alike once their GL context is current:
// the renderer for the context's shading language, and ImGui with the inspector's pixel font,
// the UI's fonts and the UI renderer (ui_renderer.h). ImGui's platform half (SDL2, or the page's events fed
// in by the web host) stays with each host.
#pragma once

#include <memory>

#include "engine/window/gl_renderer.h"

namespace engine {

// The started renderer, or nullptr after one log line saying what failed.
std::unique_ptr<GlRenderer> startDrawing(GlslDialect dialect);
// Undoes the ImGui part of startDrawing (the renderer goes with its pointer), however far it got.
void stopDrawing();

}  // namespace engine
