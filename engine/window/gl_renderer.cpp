/*
 * Draws a world's meshes into an offscreen target and hands the picture to the presenter, which
 * lays it over the background. initialise() has to succeed before draw(), since it builds the
 * shader programs, primitive meshes, stream buffers and pattern textures that drawing reads. In a
 * frame with a camera, draw() gathers batches, uploadInstances() culls and sorts them into the
 * instance buffer or the quad stream, and two passes draw the opaque and then the translucent
 * ones. The link between those steps is visibleRanges_, which holds one entry per batch in batch
 * order. Custom meshes are uploaded when first drawn and freed after a camera frame that did not
 * use them.
 */
#include "engine/window/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/window/pattern_texture.h"
#include "engine/window/primitive_mesh.h"
#include "engine/window/quad_stream.h"
#include "engine/window/view_frustum.h"

namespace engine {
namespace {

// These numbers must match the layout(location) values in the shaders. A mat4 attribute takes four
// slots in a row, so the model matrix fills 3 to 6 and the colour comes at 7.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7;  // attribute slots
// At 20 floats an instance spans 80 bytes. draw() uses this as its stride while uploadInstances()
// copies whole DrawInstance structs, so the two sizes have to agree, with the matrix first and the
// colour after it.
constexpr int kInstanceFloats = 16 + 4;                                        // model matrix + colour

// Fog is worked out per vertex, where it costs a few dozen vertices per object instead of every
// pixel it covers: it follows depth along the view, which varies linearly across a triangle, so
// interpolating it loses nothing; only the clamp of the amount is left to each pixel. Lighting
// stays per pixel, or a sphere would lose the full brightness of the middle of its lit side. The
// colour is the instance's, the same at every vertex: flat, it costs no interpolation.
// Built twice: instanced, with the model matrix and colour per instance, and with WORLD_SPACE for
// streamed quads, whose vertices arrive placed in the world with their colour. A streamed quad is
// flat with one normal, so its light is worked out once per vertex and taken flat, exactly what
// each pixel would work out.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifndef WORLD_SPACE
layout(location = 3) in mat4 aModel;
#endif
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uFog;
uniform vec2 uFogRange;
#ifdef WORLD_SPACE
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vLight;
#else
out vec3 vNormal;
#endif
out float vFog;
out vec2 vUv;
flat out vec4 vColor;
void main() {
#ifdef WORLD_SPACE
    vec4 world = vec4(aPosition, 1.0);
    vLight = uAmbient + uLightColor * max(dot(normalize(aNormal), -uLightDirection), 0.0);
#else
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = mat3(aModel) * aNormal;
#endif
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
    vFog = uFog == 1 ? (depth - uFogRange.x) / (uFogRange.y - uFogRange.x) : 0.0;
    vUv = aUv * uTextureScale + uTextureOffset;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Built twice: with PATTERNED the pattern mask mixes the colour with the second colour; without
// it (materials with no pattern) the texture read is left out.
const char* kMeshFragment = R"(
#ifdef WORLD_SPACE
flat in vec3 vLight;
#else
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
in float vFog;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uPattern;
uniform vec4 uSecondColor;
uniform vec3 uFogColor;
uniform bool uTranslucent;
out vec4 fragColor;
void main() {
#ifdef PATTERNED
    vec4 surface = mix(uSecondColor, vColor, texture(uPattern, vUv).r);
#else
    vec4 surface = vColor;
#endif
#ifdef WORLD_SPACE
    vec3 color = surface.rgb * vLight;
#else
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 color = surface.rgb * (uAmbient + uLightColor * diffuse);
#endif
    // Alpha marks what is covered: the presenter lays the rest over the background. Only a
    // translucent material's surface covers by its colour's alpha; others are opaque whatever it is.
    fragColor = vec4(mix(color, uFogColor, clamp(vFog, 0.0, 1.0)), uTranslucent ? surface.a : 1.0);
}
)";

// Closed primitives whose triangles all wind counter-clockwise seen from outside: their back
// faces are always hidden behind front faces, so they need not be rasterised at all.
bool skipsBackFaces(MeshKind mesh) { return mesh == MeshKind::Box || mesh == MeshKind::Sphere; }

// The index fills the high 32 bits and the generation the low ones, so index 3 with generation 2
// gives 0x0000000300000002. The cast has to come before the shift, and the same index under
// another generation gets a different key.
uint64_t keyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

}  // namespace

GlRenderer::GlRenderer(GlslDialect dialect) : dialect_(dialect) {}

// These are GL calls, so the context has to be current still when the renderer is destroyed.
GlRenderer::~GlRenderer() {
    for (GpuMesh& mesh : primitives_) destroyMesh(mesh);
    for (auto& [id, mesh] : customMeshes_) destroyMesh(mesh);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (stream_.vertexArray) glDeleteVertexArrays(1, &stream_.vertexArray);
    if (stream_.vertexBuffer) glDeleteBuffers(1, &stream_.vertexBuffer);
    if (stream_.indexBuffer) glDeleteBuffers(1, &stream_.indexBuffer);
    glDeleteTextures(kTextureKindCount, patterns_);
    // A size of zero frees the target and returns before a new one is made.
    prepareTarget(0, 0);
}

bool GlRenderer::MeshProgram::build(GlslDialect dialect, const std::string& vertex, const std::string& fragment) {
    if (!program.build(dialect, vertex.c_str(), fragment.c_str())) return false;
    // Some variants lack some of these uniforms; without PATTERNED, for instance, the shader does
    // not use uPattern or uSecondColor. GL reports such names as location -1 and ignores writes to
    // it, so one set of fields serves all the variants.
    viewProjection = program.uniform("uViewProjection");
    textureOffset = program.uniform("uTextureOffset");
    textureScale = program.uniform("uTextureScale");
    pattern = program.uniform("uPattern");
    secondColor = program.uniform("uSecondColor");
    lightDirection = program.uniform("uLightDirection");
    lightColor = program.uniform("uLightColor");
    ambient = program.uniform("uAmbient");
    cameraPosition = program.uniform("uCameraPosition");
    cameraForward = program.uniform("uCameraForward");
    fog = program.uniform("uFog");
    fogColor = program.uniform("uFogColor");
    fogRange = program.uniform("uFogRange");
    translucent = program.uniform("uTranslucent");
    return true;
}

bool GlRenderer::initialise() {
    for (int streamed = 0; streamed < 2; ++streamed)
        for (int patterned = 0; patterned < 2; ++patterned) {
            MeshProgram& program = meshPrograms_[streamed][patterned];
            // The defines go ahead of the shared source so that its #ifdef lines see them. Both
            // stages need WORLD_SPACE because it decides whether vLight or vNormal passes between
            // them, and a mismatch would fail to link. PATTERNED changes the fragment stage alone.
            std::string stage = streamed ? "#define WORLD_SPACE\n" : "";
            std::string vertex = stage + kMeshVertex;
            std::string fragment = stage + (patterned ? "#define PATTERNED\n" : "") + kMeshFragment;
            if (!program.build(dialect_, vertex, fragment)) {
                error_ = "mesh shader: " + program.program.error();
                return false;
            }
        }
    if (!presenter_.initialise(dialect_)) {
        error_ = presenter_.error();
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    for (int kind = 0; kind < kMeshKindCount; ++kind)
        if (static_cast<MeshKind>(kind) != MeshKind::Custom) {
            MeshData data = primitiveMesh(static_cast<MeshKind>(kind));
            uploadMesh(primitives_[kind], data);
            // Where this yields a value, uploadInstances() sends the kind through the quad stream;
            // the other kinds are drawn instanced from the mesh uploaded above.
            quadMeshes_[kind] = QuadMesh::from(data);
        }
    prepareStream();

    glGenTextures(kTextureKindCount, patterns_);
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        std::vector<uint8_t> mask = patternMask(static_cast<TextureKind>(kind));
        glBindTexture(GL_TEXTURE_2D, patterns_[kind]);
        // The mask has one byte per texel with no padding between rows. GL's default alignment of
        // 4 would misread the rows of any width that is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPatternSize, kPatternSize, 0, GL_RED, GL_UNSIGNED_BYTE, mask.data());
        // The minifying filter set below reads mipmaps, and without a full chain the texture would
        // be incomplete and sample as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        // Patterns repeat so that scrolling and stepping offsets cycle.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return true;
}

// A mesh that already has its GL objects keeps them and gets new contents, which is how a custom
// mesh with a changed version is refreshed.
void GlRenderer::uploadMesh(GpuMesh& mesh, const MeshData& data) {
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound. The vertex buffer is captured differently, by each glVertexAttribPointer
    // call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    // The per-instance attributes read the shared instance buffer; their offsets are set per batch.
    for (GLuint column = 0; column < 5; ++column) {
        // A divisor of 1 steps the attribute once per instance instead of once per vertex. Columns
        // 0 to 3 are the matrix, and column 4 lands on slot 7, the colour.
        glEnableVertexAttribArray(kModel + column);
        glVertexAttribDivisor(kModel + column, 1);
    }
    glBindVertexArray(0);
}

// Sets up the stream's attributes once, before its buffers have any storage. The pointers refer to
// the buffer by name, so they stay valid when uploadStream() reallocates it. Colour has no divisor
// here because every streamed vertex carries its own, and the model slots stay off because
// WORLD_SPACE shaders have no aModel.
void GlRenderer::prepareStream() {
    glGenVertexArrays(1, &stream_.vertexArray);
    glGenBuffers(1, &stream_.vertexBuffer);
    glGenBuffers(1, &stream_.indexBuffer);
    glBindVertexArray(stream_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
    auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_.indexBuffer);
    glBindVertexArray(0);
}

void GlRenderer::uploadStream() {
    size_t quads = streamVertices_.size() / 4;
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
    size_t bytes = streamVertices_.size() * sizeof(StreamVertex);
    // The storage grows by half more than is needed: a frame of 1000 bytes allocates 1500, and
    // later frames up to that size reuse it. The old contents are lost on growth, which does no
    // harm because the whole stream is written again below.
    if (bytes > stream_.vertexCapacity) {
        stream_.vertexCapacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.vertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), streamVertices_.data());
    if (quads > stream_.quadCapacity) {
        // The indices only depend on the number of quads: written again only when it grows.
        stream_.quadCapacity = quads + quads / 2;
        std::vector<uint32_t> indices = quadIndices(stream_.quadCapacity);
        // The index buffer is reached through the vertex array that holds its binding, so without
        // this bind the upload would go to whatever array was bound, or fail with none.
        glBindVertexArray(stream_.vertexArray);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
}

void GlRenderer::destroyMesh(GpuMesh& mesh) {
    if (!mesh.vertexArray) return;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    // Clearing the names makes a second call return at the check above.
    mesh = {};
}

GlRenderer::GpuMesh& GlRenderer::customMeshFor(const MeshRenderer& renderer) {
    // A renderer seen for the first time gets an empty entry here, and its missing vertex array
    // triggers the upload below. After that the vertices are sent again only when the renderer's
    // version differs from the stored one, so edited vertices need a new version to show up.
    GpuMesh& mesh = customMeshes_[keyOf(renderer.objectId())];
    if (!mesh.vertexArray || mesh.version != renderer.customMeshVersion()) {
        uploadMesh(mesh, customMesh(renderer.customVertices, renderer.customIndices));
        mesh.version = renderer.customMeshVersion();
    }
    // Keeps the mesh through the sweep at the end of draw(), which frees the entries left
    // unmarked.
    mesh.used = true;
    return mesh;
}

void GlRenderer::setDrawableSize(int width, int height) {
    // The floor of 1 keeps draw() from dividing by a zero height when the window reports no area.
    drawableWidth_ = std::max(1, width);
    drawableHeight_ = std::max(1, height);
}

void GlRenderer::prepareTarget(int width, int height) {
    // Returns without binding anything when the size is unchanged, while the path that makes a
    // target leaves it bound. Callers therefore have to bind the framebuffer themselves, as draw()
    // does.
    if (target_.framebuffer && target_.width == width && target_.height == height) return;
    if (target_.framebuffer) {
        glDeleteFramebuffers(1, &target_.framebuffer);
        glDeleteTextures(1, &target_.color);
        glDeleteRenderbuffers(1, &target_.depth);
        target_ = {};
    }
    if (width <= 0 || height <= 0) return;
    glGenFramebuffers(1, &target_.framebuffer);
    glGenTextures(1, &target_.color);
    glGenRenderbuffers(1, &target_.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    // The alpha channel is needed because it records how much of each pixel the scene covers.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The presenter reads up to the edges; clamping keeps the far edge from wrapping round.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    target_.width = width;
    target_.height = height;
}

void GlRenderer::clearView() {
    glClearColor(0, 0, 0, 0);  // nothing covered yet
    // glClear obeys the depth mask, so with depth writes off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The sky's gradient (its colour at the top, its second colour at the bottom), or with no sky the
// camera's clear colour.
ViewBackground GlRenderer::background(World& world) {
    if (const MaterialPtr& sky = RenderSettings::skybox()) return {sky->color(), sky->secondColor()};
    const Camera* camera = Camera::main(world);
    Color clear = camera ? camera->clearColor : Color::black();
    return {clear, clear};
}

// Uniform values belong to a program, so draw() calls this for all four variants whichever of them
// the frame ends up using.
void GlRenderer::setFrameUniforms(MeshProgram& program, World& world, const Camera& camera,
                                  const Matrix4& viewProjection, bool fog) {
    glUseProgram(program.program.id());
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    Light* light = Light::main(world);
    // With no light the colour and intensity are zero, so the direction has no effect and surfaces
    // show by ambient light alone.
    Vector3 direction = light ? light->transform().forward() : Vector3::forward();
    Color lightColor = light ? light->color : Color::black();
    float intensity = light ? light->intensity : 0;
    glUniform3f(program.lightDirection, direction.x, direction.y, direction.z);
    glUniform3f(program.lightColor, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    Color ambient = RenderSettings::ambientLight();
    glUniform3f(program.ambient, ambient.r, ambient.g, ambient.b);
    Vector3 eye = camera.transform().position();
    glUniform3f(program.cameraPosition, eye.x, eye.y, eye.z);
    Vector3 forward = camera.transform().forward();
    glUniform3f(program.cameraForward, forward.x, forward.y, forward.z);
    glUniform1i(program.fog, fog ? 1 : 0);
    Color fogColor = RenderSettings::fogColor();
    glUniform3f(program.fogColor, fogColor.r, fogColor.g, fogColor.b);
    glUniform2f(program.fogRange, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());
    glUniform1i(program.pattern, 0);
    // The translucent pass leaves this at 1 in every program, so it has to go back to 0 before the
    // next frame's opaque pass.
    glUniform1i(program.translucent, 0);
}

// Fills the GPU buffers for one frame and records where each batch's part lies. Every batch pushes
// exactly one range, even when nothing of it is visible, because draw() finds the range by the
// batch's index.
void GlRenderer::uploadInstances(const Matrix4& viewProjection, Vector3 eye) {
    ViewFrustum frustum(viewProjection);
    visible_.clear();
    visibleRanges_.clear();
    streamVertices_.clear();
    for (const DrawBatch& batch : drawList_.batches()) {
        order_.clear();
        for (size_t i = 0; i < batch.instances.size(); ++i) {
            const Matrix4& model = batch.instances[i].model;
            // The matrix's fourth column holds the translation, which serves as the centre of the
            // bounding sphere. The radius grows with the model's scale so that enlarged objects
            // are not culled while still partly in view.
            Vector3 position{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
            // Custom meshes have no known bounds: always drawn.
            if (!batch.customSource && !frustum.mayContain(position, primitiveBoundingRadius() * largestScale(model)))
                continue;
            // Squared distances sort the same as real ones and save the square root.
            order_.emplace_back((position - eye).lengthSquared(), i);
        }
        // Nearest first, so that in opaque batches the depth test can reject hidden pixels of
        // later instances before they are shaded. Equal distances fall back to the index, which
        // keeps the order the same from frame to frame.
        std::sort(order_.begin(), order_.end());
        size_t first = visible_.size();
        for (const auto& [distance, index] : order_) visible_.push_back(batch.instances[index]);
        const std::optional<QuadMesh>& quads =
            batch.customSource ? std::nullopt : quadMeshes_[static_cast<int>(batch.mesh)];
        if (quads) {
            // Placed on the CPU and drawn from the stream; the instances go no further.
            size_t firstVertex = streamVertices_.size();
            quads->append(std::span(visible_).subspan(first), eye, skipsBackFaces(batch.mesh), streamVertices_);
            // The instances were put in visible_ just to be read by append() as a span. Taking
            // them off again keeps them out of the instance buffer and lets the next batch start
            // at the same place.
            visible_.resize(first);
            // A streamed range counts quads, at four vertices each: if the stream grows from 48 to
            // 72 vertices, the range starts at quad 12 and holds 6. The instance count is kept
            // apart for the statistics, as it can't be worked out from the quads.
            visibleRanges_.push_back(
                {firstVertex / 4, (streamVertices_.size() - firstVertex) / 4, order_.size(), true});
        } else {
            visibleRanges_.push_back({first, order_.size(), order_.size(), false});
        }
    }
    uploadStream();

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = visible_.size() * sizeof(DrawInstance);
    // At 80 bytes an instance, 100 instances need 8000 bytes and allocate 12000. Ten need 800, and
    // half more would be 1200, so the floor of 64 instances applies and 5120 are allocated.
    if (bytes > instanceCapacity_) {
        // Grow with headroom so a scene that gains a few objects does not reallocate each frame.
        instanceCapacity_ = std::max(bytes + bytes / 2, size_t{64} * sizeof(DrawInstance));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), visible_.data());
}

void GlRenderer::draw(World& world) {
    RenderStats& stats = RenderStats::lastFrame();
    stats.drawCalls = 0;
    stats.instancesDrawn = 0;
    ++stats.framesDrawn;

    const QualityLevel& quality = QualitySettings::current();
    const float scale = quality.renderScale * viewScale_;
    // The size is rounded, not cut: a drawable 1281 wide at scale 0.5 gives 640.5 and so 641. The
    // floor of 1 keeps a very small scale from asking for an empty target.
    int width = std::max(1, static_cast<int>(std::lround(drawableWidth_ * scale)));
    int height = std::max(1, static_cast<int>(std::lround(drawableHeight_ * scale)));
    prepareTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);  // custom meshes come in either winding
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // The target is cleared even when there is no camera, so the presenter then finds zero
    // coverage everywhere and shows the background alone.
    clearView();

    Camera* camera = Camera::main(world);
    if (camera) {
        // The aspect comes from the drawable, not the target, because the picture ends up at the
        // drawable's size and the target's rounded sides may differ slightly in proportion.
        float aspect = static_cast<float>(drawableWidth_) / static_cast<float>(drawableHeight_);
        Matrix4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
        // The batches have to be gathered before uploadInstances() runs, and the list must stay
        // unchanged until both passes are done, since the ranges match it by index.
        drawList_.gather(world);
        uploadInstances(viewProjection, camera->transform().position());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        bool fog = RenderSettings::fog() && quality.fog;
        for (auto& programs : meshPrograms_)
            for (MeshProgram& program : programs) setFrameUniforms(program, world, *camera, viewProjection, fog);
        glActiveTexture(GL_TEXTURE0);

        for (auto& [id, mesh] : customMeshes_) mesh.used = false;
        // Translucent batches go last, blended over what stands behind them without hiding it
        // from what is drawn after (their depth is not written); coverage still adds up in alpha.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                glEnable(GL_BLEND);
                // Alpha has its own factors so that coverage adds up. A surface with alpha 0.5
                // over an empty pixel leaves 0.5, a second one leaves 0.5 + 0.5 * 0.5 = 0.75, and
                // over an opaque pixel the result stays 1. Using GL_SRC_ALPHA for alpha as well
                // would turn that first 0.5 into 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                for (auto& programs : meshPrograms_)
                    for (MeshProgram& program : programs) {
                        glUseProgram(program.program.id());
                        glUniform1i(program.translucent, 1);
                    }
            }
            for (size_t b = 0; b < drawList_.batches().size(); ++b) {
                const DrawBatch& batch = drawList_.batches()[b];
                const VisibleRange& range = visibleRanges_[b];
                if (batch.translucent != (pass == 1)) continue;
                if (range.count == 0) continue;  // everything in it is out of view or turned away
                const GpuMesh* mesh = nullptr;
                if (range.streamed) {
                    glBindVertexArray(stream_.vertexArray);
                } else {
                    mesh = batch.customSource ? &customMeshFor(*batch.customSource)
                                              : &primitives_[static_cast<int>(batch.mesh)];
                    glBindVertexArray(mesh->vertexArray);
                    // glVertexAttribPointer captures the buffer bound at the time of the call, and
                    // customMeshFor() may just have bound a mesh's own vertex buffer.
                    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
                    auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
                    // The batch's first instance is chosen by moving the attribute pointers,
                    // because OpenGL ES 3.0 has no draw call that takes a base instance. With
                    // first = 10 the matrix columns start at byte 800 and the colour at 864.
                    size_t base = range.first * kInstanceFloats * sizeof(float);
                    for (GLuint column = 0; column < 4; ++column)
                        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                                              reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
                    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                                          reinterpret_cast<void*>(base + 16 * sizeof(float)));
                }

                if (skipsBackFaces(batch.mesh)) {
                    glEnable(GL_CULL_FACE);
                    // Mirroring turns the triangles' winding round, so the outside faces of a
                    // mirrored batch are the clockwise ones. Without the switch, culling would
                    // remove the visible side and keep the hidden one.
                    glFrontFace(batch.mirrored ? GL_CW : GL_CCW);
                } else {
                    glDisable(GL_CULL_FACE);
                }
                bool patterned = batch.texture != TextureKind::None;
                // The two flags index the table in the same order in which initialise() filled it,
                // with false as 0 and true as 1.
                MeshProgram& program = meshPrograms_[range.streamed][patterned];
                glUseProgram(program.program.id());
                if (patterned) {
                    glBindTexture(GL_TEXTURE_2D, patterns_[static_cast<int>(batch.texture)]);
                    glUniform4f(program.secondColor, batch.secondColor.r, batch.secondColor.g, batch.secondColor.b,
                                batch.secondColor.a);
                    glUniform2f(program.textureOffset, batch.textureOffset.x, batch.textureOffset.y);
                    glUniform2f(program.textureScale, batch.textureScale.x, batch.textureScale.y);
                }
                // Each quad takes six indices of 4 bytes, so a range starting at quad 12 begins at
                // index 72, which is byte 288. The index buffer covers the whole stream, so no
                // vertex offset is needed.
                if (range.streamed)
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count * 6), GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(range.first * 6 * sizeof(uint32_t)));
                else
                    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                            static_cast<GLsizei>(range.count));
                ++stats.drawCalls;
                stats.instancesDrawn += static_cast<int>(range.instances);
            }
        }
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Depth writes were switched off for the translucent pass and have to come back on for
        // whatever draws next.
        glDepthMask(GL_TRUE);
        // Frees custom meshes that neither pass drew, such as those whose renderer is gone.
        // erase() returns the next entry, so the loop steps forward itself only when it keeps one.
        // A frame with no camera skips this and keeps them all.
        for (auto it = customMeshes_.begin(); it != customMeshes_.end();) {
            if (it->second.used) {
                ++it;
            } else {
                destroyMesh(it->second);
                it = customMeshes_.erase(it);
            }
        }
    }

    glDisable(GL_DEPTH_TEST);

    // From here on drawing goes to the window's own framebuffer, with the finished target read as
    // a texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A view drawn below the quality level's scale to keep the frame rate is not smoothed too:
    // the scaling up softens its edges already, and on a slow GPU the smoothing pass costs more
    // than any other part of the frame.
    const int smoothing = viewScale_ < 1 ? 0 : quality.edgeSmoothing;
    presenter_.present(target_.color, width, height, drawableWidth_, drawableHeight_, smoothing,
                       background(world));
}

}  // namespace engine
