// Puts the offscreen 3D view on the window: one full-screen triangle that samples the view's
// colour texture, scaling it up at the lower qualities, and at the higher ones smoothing its
// edges on the way (a luma-based directional blend in the style of FXAA). A post-process pass
// costs a fixed nine texture reads per window pixel, where multisampling multiplies the cost of
// every fragment the scene draws.
//
// The view's alpha says how much of each pixel the meshes covered; every read lays the view over
// a vertical background gradient (the sky) by it. On a software rasteriser each full-screen pass
// costs several milliseconds whatever its shader, so the sky is drawn here rather than in a
// pass of its own, and read by the smoothing like any other colour.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/window/gl.h"
#include "engine/window/shader_program.h"

namespace engine {

// Shown where the view has no mesh: `top` at the top of the window, blending down to `bottom`.
struct ViewBackground {
    Color top, bottom;
};

class ViewPresenter {
public:
    ViewPresenter() = default;
    ~ViewPresenter();
    ViewPresenter(const ViewPresenter&) = delete;
    ViewPresenter& operator=(const ViewPresenter&) = delete;

    // Needs a current context. False (with error()) when a shader does not build.
    bool initialise(GlslDialect dialect);
    const std::string& error() const { return error_; }

    // Draws `view` (a texture of viewWidth x viewHeight) on `background` over the whole bound
    // framebuffer of windowWidth x windowHeight. edgeSpan 0 copies; otherwise edges are blended
    // along up to edgeSpan texels, a longer span smoothing shallower stair steps.
    void present(GLuint view, int viewWidth, int viewHeight, int windowWidth, int windowHeight, int edgeSpan,
                 const ViewBackground& background);

private:
    ShaderProgram copyProgram_, smoothProgram_;
    GLint copyView_ = -1, copyTop_ = -1, copyBottom_ = -1;
    GLint smoothView_ = -1, smoothTexel_ = -1, smoothSpan_ = -1, smoothTop_ = -1, smoothBottom_ = -1;
    GLuint vertexArray_ = 0;
    std::string error_;
};

}  // namespace engine
