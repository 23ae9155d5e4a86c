// Draws the world's 3D view with OpenGL each frame (in the frame's drawing phase): every batch of
// the draw list as one call (instanced, or for meshes made of quads their quads placed in the
// world on the CPU, see quad_stream.h), lit by one directional light plus ambient, with distance
// fog when the quality level allows it. The view is drawn into an offscreen framebuffer at the
// quality level's render scale, then put on the window by the view presenter (scaled up, laid
// over the sky's gradient where no mesh was drawn, edges smoothed at the higher qualities), so a
// quality switch applies on the next frame.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/window/gl.h"
#include "engine/window/quad_stream.h"
#include "engine/window/shader_program.h"
#include "engine/window/view_presenter.h"

namespace engine {

class Camera;

class GlRenderer final : public FrameSystem {
public:
    explicit GlRenderer(GlslDialect dialect);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current context. False (with error()) when a shader does not build.
    bool initialise();
    const std::string& error() const { return error_; }

    // The window's drawable size in pixels; set before each frame.
    void setDrawableSize(int width, int height);
    // A further fraction of each side the 3D view is drawn at, on top of the quality level's
    // (the browser's frame-time-driven scale); 1 by default.
    void setViewScale(float scale) { viewScale_ = scale; }
    void draw(World& world) override;

private:
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;  // of a custom mesh
        bool used = false;     // drawn this frame (custom meshes of gone renderers are freed)
    };
    // A mesh program and its uniform locations, looked up once when it is built.
    struct MeshProgram {
        ShaderProgram program;
        GLint viewProjection = -1, textureOffset = -1, textureScale = -1, pattern = -1, secondColor = -1;
        GLint lightDirection = -1, lightColor = -1, ambient = -1, cameraPosition = -1, cameraForward = -1;
        GLint fog = -1, fogColor = -1, fogRange = -1, translucent = -1;
        bool build(GlslDialect dialect, const std::string& vertex, const std::string& fragment);
    };
    // The streamed quads of this frame: world-space vertices and the quad index pattern.
    struct Stream {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        size_t vertexCapacity = 0;  // bytes
        size_t quadCapacity = 0;    // quads the index buffer covers
    };
    // What one batch draws this frame: instances of the instance buffer, or quads of the stream.
    struct VisibleRange {
        size_t first = 0, count = 0;  // instances or quads
        size_t instances = 0;         // the batch's instances in view
        bool streamed = false;
    };
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;  // colour is a texture the presenter samples
        int width = 0, height = 0;
    };

    float viewScale_ = 1;

    void uploadMesh(GpuMesh& mesh, const struct MeshData& data);
    void prepareStream();
    void uploadStream();
    void destroyMesh(GpuMesh& mesh);
    GpuMesh& customMeshFor(const MeshRenderer& renderer);
    void prepareTarget(int width, int height);
    void clearView();
    static ViewBackground background(World& world);
    void setFrameUniforms(MeshProgram& program, World& world, const Camera& camera, const Matrix4& viewProjection,
                          bool fog);
    void uploadInstances(const Matrix4& viewProjection, Vector3 eye);

    GlslDialect dialect_;
    std::string error_;
    // By [streamed][patterned]: patterned materials mix two colours by a pattern mask; plain
    // ones (no pattern) skip the read.
    MeshProgram meshPrograms_[2][2];
    GpuMesh primitives_[kMeshKindCount];
    std::optional<QuadMesh> quadMeshes_[kMeshKindCount];  // the primitives made of quads, streamed
    Stream stream_;
    std::vector<StreamVertex> streamVertices_;
    std::map<uint64_t, GpuMesh> customMeshes_;  // by renderer object id
    DrawList drawList_;
    // Kept from frame to frame and only grown, so drawing does not reallocate it every frame.
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    // This frame's instances that the camera may see, batch after batch, nearest first within a
    // batch (hidden surfaces then fail the depth test before they are shaded); the streamed
    // quads keep that order.
    std::vector<DrawInstance> visible_;
    std::vector<VisibleRange> visibleRanges_;  // per batch
    std::vector<std::pair<float, size_t>> order_;
    GLuint patterns_[kTextureKindCount] = {};
    Target target_;
    ViewPresenter presenter_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace engine
