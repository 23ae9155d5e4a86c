#include "engine/window/view_presenter.h"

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

const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

// Edge smoothing: find pixels whose neighbourhood changes brightness sharply, decide whether the
// edge runs across or along, walk along it both ways until the brightness step ends, and blend
// towards the neighbour across the edge by how far this pixel sits from the edge's middle.
// Pixels with little contrast (most of the picture) leave after five reads.
const char* kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
uniform vec2 uTexel;
uniform int uSteps;
out vec4 fragColor;

float luma(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }
float lumaAt(vec2 uv) { return luma(texture(uView, uv).rgb); }

void main() {
    vec3 center = texture(uView, vUv).rgb;
    float m = luma(center);
    float n = luma(textureOffset(uView, vUv, ivec2(0, 1)).rgb);
    float s = luma(textureOffset(uView, vUv, ivec2(0, -1)).rgb);
    float e = luma(textureOffset(uView, vUv, ivec2(1, 0)).rgb);
    float w = luma(textureOffset(uView, vUv, ivec2(-1, 0)).rgb);
    float highest = max(m, max(max(n, s), max(e, w)));
    float lowest = min(m, min(min(n, s), min(e, w)));
    float range = highest - lowest;
    if (range < max(0.0312, highest * 0.125)) {
        fragColor = vec4(center, 1.0);
        return;
    }
    float ne = luma(textureOffset(uView, vUv, ivec2(1, 1)).rgb);
    float nw = luma(textureOffset(uView, vUv, ivec2(-1, 1)).rgb);
    float se = luma(textureOffset(uView, vUv, ivec2(1, -1)).rgb);
    float sw = luma(textureOffset(uView, vUv, ivec2(-1, -1)).rgb);

    float acrossRows = abs(n + s - 2.0 * m) * 2.0 + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float acrossColumns = abs(e + w - 2.0 * m) * 2.0 + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool horizontal = acrossRows >= acrossColumns;

    float before = horizontal ? s : w;
    float after = horizontal ? n : e;
    float gradientBefore = before - m;
    float gradientAfter = after - m;
    bool beforeSteeper = abs(gradientBefore) >= abs(gradientAfter);
    float threshold = 0.25 * max(abs(gradientBefore), abs(gradientAfter));
    float stepAcross = horizontal ? uTexel.y : uTexel.x;
    float edgeAverage;
    if (beforeSteeper) {
        stepAcross = -stepAcross;
        edgeAverage = 0.5 * (before + m);
    } else {
        edgeAverage = 0.5 * (after + m);
    }

    vec2 onEdge = vUv;
    if (horizontal) onEdge.y += stepAcross * 0.5; else onEdge.x += stepAcross * 0.5;
    vec2 along = horizontal ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
    vec2 uvBack = onEdge - along;
    vec2 uvFore = onEdge + along;
    float endBack = lumaAt(uvBack) - edgeAverage;
    float endFore = lumaAt(uvFore) - edgeAverage;
    bool doneBack = abs(endBack) >= threshold;
    bool doneFore = abs(endFore) >= threshold;
    for (int i = 1; i < uSteps && !(doneBack && doneFore); ++i) {
        float stride = i < 4 ? 1.0 : (i < 8 ? 2.0 : 4.0);
        if (!doneBack) {
            uvBack -= along * stride;
            endBack = lumaAt(uvBack) - edgeAverage;
            doneBack = abs(endBack) >= threshold;
        }
        if (!doneFore) {
            uvFore += along * stride;
            endFore = lumaAt(uvFore) - edgeAverage;
            doneFore = abs(endFore) >= threshold;
        }
    }

    float distanceBack = horizontal ? vUv.x - uvBack.x : vUv.y - uvBack.y;
    float distanceFore = horizontal ? uvFore.x - vUv.x : uvFore.y - vUv.y;
    bool backNearer = distanceBack < distanceFore;
    float nearest = min(distanceBack, distanceFore);
    float edgeLength = distanceBack + distanceFore;
    float edgeOffset = -nearest / edgeLength + 0.5;
    bool centerDarker = m < edgeAverage;
    bool endsOtherWay = ((backNearer ? endBack : endFore) < 0.0) != centerDarker;
    float offset = endsOtherWay ? edgeOffset : 0.0;

    // Thin features a pixel wide have no long edge to walk: blend them by local contrast.
    float neighbourhood = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
    float contrast = clamp(abs(neighbourhood - m) / range, 0.0, 1.0);
    float smoothContrast = (-2.0 * contrast + 3.0) * contrast * contrast;
    offset = max(offset, smoothContrast * smoothContrast * 0.75);

    vec2 uv = vUv;
    if (horizontal) uv.y += offset * stepAcross; else uv.x += offset * stepAcross;
    fragColor = vec4(texture(uView, uv).rgb, 1.0);
}
)";

}  // namespace

ViewPresenter::~ViewPresenter() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool ViewPresenter::initialise(GlslDialect dialect) {
    if (!copyProgram_.build(dialect, kFullScreenVertex, kCopyFragment)) {
        error_ = "view copy shader: " + copyProgram_.error();
        return false;
    }
    if (!smoothProgram_.build(dialect, kFullScreenVertex, kSmoothFragment)) {
        error_ = "edge smoothing shader: " + smoothProgram_.error();
        return false;
    }
    copyView_ = copyProgram_.uniform("uView");
    smoothView_ = smoothProgram_.uniform("uView");
    smoothTexel_ = smoothProgram_.uniform("uTexel");
    smoothSteps_ = smoothProgram_.uniform("uSteps");
    glGenVertexArrays(1, &vertexArray_);
    return true;
}

void ViewPresenter::present(GLuint view, int viewWidth, int viewHeight, int windowWidth, int windowHeight,
                            int edgeSearchSteps) {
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
    if (edgeSearchSteps > 0) {
        glUseProgram(smoothProgram_.id());
        glUniform1i(smoothView_, 0);
        glUniform2f(smoothTexel_, 1.0f / static_cast<float>(viewWidth), 1.0f / static_cast<float>(viewHeight));
        glUniform1i(smoothSteps_, edgeSearchSteps);
    } else {
        glUseProgram(copyProgram_.id());
        glUniform1i(copyView_, 0);
    }
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
