/*
 * Sorts the scene's mesh renderers into instanced batches, rebuilt on each gather. A renderer that
 * passes the checks is described as an empty DrawBatch, batchFor finds or opens the slot with that
 * look, and the matrix and colour are appended there. Slots from used_ onwards are left over from
 * fuller frames and wait for reuse, so readers must stop at used_.
 */
#include "engine/render/draw_list.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// The reference points into batches_, which a later call may reallocate, so use it before calling
// again.
DrawBatch& DrawList::batchFor(const DrawBatch& shape) {
    BatchKey key{static_cast<int>(shape.mesh), shape.customSource,    static_cast<int>(shape.texture),
                 shape.secondColor.r,          shape.secondColor.g,   shape.secondColor.b,
                 shape.secondColor.a,          shape.textureOffset.x, shape.textureOffset.y,
                 shape.textureScale.x,         shape.textureScale.y,  shape.mirrored,
                 shape.translucent};
    for (const auto& [known, slot] : index_)
        if (known == key) return batches_[slot];
    index_.emplace_back(key, used_);
    if (used_ == batches_.size()) batches_.emplace_back();
    DrawBatch& batch = batches_[used_++];
    // Take the look but keep the slot's instance storage from earlier frames.
    std::vector<DrawInstance> storage = std::move(batch.instances);
    storage.clear();
    batch = shape;
    batch.instances = std::move(storage);
    return batch;
}

void DrawList::gather(World& world) {
    used_ = 0;
    instanceCount_ = 0;
    index_.clear();
    static const Material plainWhite;
    for (MeshRenderer* renderer : world.componentsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        if (renderer->mesh == MeshKind::Custom && !renderer->customMeshValid()) continue;
        const Material* material = renderer->drawnMaterial() ? renderer->drawnMaterial() : &plainWhite;

        DrawBatch shape;
        shape.mesh = renderer->mesh;
        // The renderer's address is part of the key, so two Custom renderers never share a batch,
        // even with equal vertices.
        shape.customSource = renderer->mesh == MeshKind::Custom ? renderer : nullptr;
        shape.texture = material->mainTexture();
        if (shape.texture != TextureKind::None) {
            // Untextured materials ignore these, so they should not split batches.
            shape.secondColor = material->secondColor();
            shape.textureOffset = material->mainTextureOffset();
            shape.textureScale = material->mainTextureScale();
        }
        const Transform& t = renderer->transform();
        Vector3 scale = t.lossyScale();
        // A scale of (-1, 1, 1) multiplies to -1 and is mirrored; (-1, -1, 1) gives 1 and is not,
        // nor is a zero scale.
        shape.mirrored = scale.x * scale.y * scale.z < 0;
        shape.translucent = material->translucent();
        batchFor(shape).instances.push_back({Matrix4::trs(t.position(), t.rotation(), scale), material->color()});
        ++instanceCount_;
    }
}

std::vector<DrawBatch> gatherDrawList(World& world) {
    DrawList list;
    list.gather(world);
    // Copied out, because the span views storage that dies with list.
    return {list.batches().begin(), list.batches().end()};
}

}  // namespace engine
