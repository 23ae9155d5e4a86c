// What one frame draws, gathered from the scene without any graphics API: the renderers that
// are enabled on active objects, grouped so that everything sharing a mesh and a texture look
// (pattern, second colour, offset, scale) is one instanced draw. The colour and the model
// matrix vary per instance, so per-object recolouring does not split a batch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/matrix4.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class World;

struct DrawInstance {
    Matrix4 model;
    Color color;
};

struct DrawBatch {
    MeshKind mesh = MeshKind::Box;
    const MeshRenderer* customSource = nullptr;  // the renderer whose custom mesh this is
    TextureKind texture = TextureKind::None;
    Color secondColor;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    std::vector<DrawInstance> instances;
};

// Batches in first-seen order. A Custom renderer with a malformed mesh is left out.
std::vector<DrawBatch> gatherDrawList(World& world);

}  // namespace engine
