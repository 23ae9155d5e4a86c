// What the drawing backend did in the last frame it drew. Headless runs leave it at zero.
#pragma once

#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;       // instanced mesh draws plus the sky
    int uiDrawCalls = 0;     // draws of the UI and the developer overlay over the 3D view
    int instancesDrawn = 0;  // renderers drawn
    uint64_t framesDrawn = 0;

    static RenderStats& lastFrame();
};

}  // namespace engine
