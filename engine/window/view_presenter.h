// Puts the offscreen 3D view on the window: one full-screen triangle that samples the view's
// colour texture, scaling it up at the lower qualities, and at the higher ones smoothing its
// edges on the way (a luma-based directional blend in the style of FXAA). A post-process pass
// costs a fixed nine texture reads per window pixel, where multisampling multiplies the cost of
// every fragment the scene draws.
#pragma once

#include <string>

#include "engine/window/gl.h"
#include "engine/window/shader_program.h"

namespace engine {

class ViewPresenter {
public:
    ViewPresenter() = default;
    ~ViewPresenter();
    ViewPresenter(const ViewPresenter&) = delete;
    ViewPresenter& operator=(const ViewPresenter&) = delete;

    // Needs a current context. False (with error()) when a shader does not build.
    bool initialise(GlslDialect dialect);
    const std::string& error() const { return error_; }

    // Draws `view` (a texture of viewWidth x viewHeight) over the whole bound framebuffer of
    // windowWidth x windowHeight. edgeSpan 0 copies; otherwise edges are blended along up to
    // edgeSpan texels, a longer span smoothing shallower stair steps.
    void present(GLuint view, int viewWidth, int viewHeight, int windowWidth, int windowHeight, int edgeSpan);

private:
    ShaderProgram copyProgram_, smoothProgram_;
    GLint copyView_ = -1;
    GLint smoothView_ = -1, smoothTexel_ = -1, smoothSpan_ = -1;
    GLuint vertexArray_ = 0;
    std::string error_;
};

}  // namespace engine
