// ImGui's renderer for the desktop window and the browser page: draws a frame's ImGui draw data
// over the whole drawable, with the font atlas as a texture, alpha blending and each command's
// clip rectangle as a scissor box.
//
// It sets every piece of GL state it draws with and reads none back: each glGet waits until the
// GPU has caught up with every command sent before it, and on a software GPU (or a phone's
// browser, whose GPU sits in another process) a frame that asks back a dozen values spends most
// of its time waiting. It leaves blending and the scissor test off, as the 3D renderer expects.
#pragma once

#include <string>

#include "engine/window/gl.h"
#include "engine/window/shader_program.h"

struct ImDrawData;

namespace engine {

// Once ImGui's context exists with its fonts added: builds the font atlas, uploads it, and
// becomes the context's renderer. False (with the reason in `error`) when its shader does not
// build.
bool startUiRenderer(GlslDialect dialect, std::string& error);
// Draws into the bound framebuffer, of `width` x `height` pixels.
void drawUiData(const ImDrawData& data, int width, int height);
// Frees its GL objects and leaves the context without a renderer; nothing when none started.
void stopUiRenderer();

}  // namespace engine
