// What one frame draws, gathered from the scene without any graphics API: the renderers that
// are enabled on active objects, grouped so that everything sharing a mesh and a texture look
// (pattern, second colour, offset, scale) is one instanced draw, mirrored objects apart. The colour and the model
// matrix vary per instance, so per-object recolouring does not split a batch.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class World;

// Laid out as a drawing backend's per-instance data: 16 floats of model matrix, then 4 of colour.
struct DrawInstance {
    Matrix4 model;
    Color color;
};
static_assert(sizeof(DrawInstance) == 20 * sizeof(float), "instances are uploaded as they are");

struct DrawBatch {
    MeshKind mesh = MeshKind::Box;
    const MeshRenderer* customSource = nullptr;  // the renderer whose custom mesh this is
    TextureKind texture = TextureKind::None;
    Color secondColor;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    // A negative scale on an odd number of axes turns the mesh inside out: its triangles wind
    // the other way round, which a backend that skips back faces has to know.
    bool mirrored = false;
    // Its material is translucent: drawn after everything opaque, blended by the colour's alpha.
    bool translucent = false;
    std::vector<DrawInstance> instances;
};

// Gathers frame after frame into the same storage, so a steady scene allocates nothing per
// frame once its batches have grown to size.
class DrawList {
public:
    // Replaces the previous frame's batches with this frame's.
    void gather(World& world);
    // Batches in first-seen order; valid until the next gather.
    std::span<const DrawBatch> batches() const { return {batches_.data(), used_}; }
    size_t instanceCount() const { return instanceCount_; }

private:
    using BatchKey =
        std::tuple<int, const MeshRenderer*, int, float, float, float, float, float, float, float, float, bool, bool>;
    DrawBatch& batchFor(const DrawBatch& shape);

    std::vector<DrawBatch> batches_;  // the first used_ are this frame's; the rest keep capacity
    size_t used_ = 0;
    size_t instanceCount_ = 0;
    // This frame's batch of each look, searched in order: a scene has few looks, and clearing a
    // vector keeps its storage where a map would free its nodes.
    std::vector<std::pair<BatchKey, size_t>> index_;
};

// Batches in first-seen order. A Custom renderer with a malformed mesh is left out.
std::vector<DrawBatch> gatherDrawList(World& world);

}  // namespace engine
