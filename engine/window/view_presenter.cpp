#include "engine/window/view_presenter.h"

#include <string>

namespace engine {
namespace {

// One triangle covering the screen; no vertex buffer (positions from the vertex index).
const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A read of the view laid over the background at its height (0 at the bottom, 1 at the top).
const char* kOnBackground = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
vec3 onBackground(vec4 view, float height) {
    return view.rgb + mix(uBottom, uTop, clamp(height, 0.0, 1.0)) * (1.0 - view.a);
}
)";

const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(onBackground(texture(uView, vUv), vUv.y), 1.0); }
)";

// Edge smoothing in nine reads and no branches (a software rasteriser shades a block of pixels
// together and pays for both sides of a branch, so an early exit or an edge walk saves nothing).
// Four filtered reads at the pixel's corners each average a 2 x 2 block and together see the
// 3 x 3 neighbourhood. Their differences give the direction along the edge, short for a
// corner-to-corner step and up to uSpan texels for a long, shallow one. The pixel becomes the
// average of reads along that direction, unless the wider average left the neighbourhood's
// brightness range (it then crossed a second edge) and the nearer one is used. A flat area has no
// direction: every read lands on the pixel itself and its colour stays as it is.
const char* kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
uniform vec2 uTexel;
uniform float uSpan;
out vec4 fragColor;

float luma(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }
vec3 colorAt(vec2 uvOffset) {
    vec2 uv = vUv + uvOffset;
    return onBackground(texture(uView, uv), uv.y);
}
float lumaOfTexel(ivec2 texel) {
    return luma(onBackground(texelFetch(uView, texel, 0), (float(texel.y) + 0.5) * uTexel.y));
}

void main() {
    ivec2 last = textureSize(uView, 0) - 1;
    ivec2 texel = clamp(ivec2(vUv / uTexel), ivec2(0), last);
    float m = lumaOfTexel(texel);
    float nw = lumaOfTexel(clamp(texel + ivec2(-1, 1), ivec2(0), last));
    float ne = lumaOfTexel(clamp(texel + ivec2(1, 1), ivec2(0), last));
    float sw = lumaOfTexel(clamp(texel + ivec2(-1, -1), ivec2(0), last));
    float se = lumaOfTexel(clamp(texel + ivec2(1, -1), ivec2(0), last));
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));

    // Perpendicular to the brightness gradient; the shorter component sets the length, so an
    // edge close to horizontal or vertical gets a long reach along it.
    vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float damping = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    float stretch = 1.0 / (min(abs(along.x), abs(along.y)) + damping);
    along = clamp(along * stretch, vec2(-uSpan), vec2(uSpan)) * uTexel;

    vec3 nearer = 0.5 * (colorAt(along * (1.0 / 3.0 - 0.5)) + colorAt(along * (2.0 / 3.0 - 0.5)));
    vec3 wider = 0.5 * nearer + 0.25 * (colorAt(along * -0.5) + colorAt(along * 0.5));
    float widerLuma = luma(wider);
    fragColor = vec4(widerLuma < lowest || widerLuma > highest ? nearer : wider, 1.0);
}
)";

}  // namespace

ViewPresenter::~ViewPresenter() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool ViewPresenter::initialise(GlslDialect dialect) {
    if (!copyProgram_.build(dialect, kFullScreenVertex, (std::string(kOnBackground) + kCopyFragment).c_str())) {
        error_ = "view copy shader: " + copyProgram_.error();
        return false;
    }
    if (!smoothProgram_.build(dialect, kFullScreenVertex, (std::string(kOnBackground) + kSmoothFragment).c_str())) {
        error_ = "edge smoothing shader: " + smoothProgram_.error();
        return false;
    }
    copyView_ = copyProgram_.uniform("uView");
    copyTop_ = copyProgram_.uniform("uTop");
    copyBottom_ = copyProgram_.uniform("uBottom");
    smoothTop_ = smoothProgram_.uniform("uTop");
    smoothBottom_ = smoothProgram_.uniform("uBottom");
    smoothView_ = smoothProgram_.uniform("uView");
    smoothTexel_ = smoothProgram_.uniform("uTexel");
    smoothSpan_ = smoothProgram_.uniform("uSpan");
    glGenVertexArrays(1, &vertexArray_);
    return true;
}

void ViewPresenter::present(GLuint view, int viewWidth, int viewHeight, int windowWidth, int windowHeight, int edgeSpan,
                            const ViewBackground& background) {
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view);
    // Linear filtering scales the view up, and the smoothing pass relies on it to blend two
    // texels in one read (its reads between texel centres).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (edgeSpan > 0) {
        glUseProgram(smoothProgram_.id());
        glUniform1i(smoothView_, 0);
        glUniform2f(smoothTexel_, 1.0f / static_cast<float>(viewWidth), 1.0f / static_cast<float>(viewHeight));
        glUniform1f(smoothSpan_, static_cast<float>(edgeSpan));
        glUniform3f(smoothTop_, background.top.r, background.top.g, background.top.b);
        glUniform3f(smoothBottom_, background.bottom.r, background.bottom.g, background.bottom.b);
    } else {
        glUseProgram(copyProgram_.id());
        glUniform1i(copyView_, 0);
        glUniform3f(copyTop_, background.top.r, background.top.g, background.top.b);
        glUniform3f(copyBottom_, background.bottom.r, background.bottom.g, background.bottom.b);
    }
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
