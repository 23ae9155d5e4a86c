#include "engine/render/draw_list.h"

#include <map>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
using BatchKey = std::tuple<int, const MeshRenderer*, int, float, float, float, float, float, float, float, float>;

BatchKey keyOf(const DrawBatch& b) {
    return {static_cast<int>(b.mesh), b.customSource, static_cast<int>(b.texture), b.secondColor.r, b.secondColor.g,
            b.secondColor.b, b.secondColor.a, b.textureOffset.x, b.textureOffset.y, b.textureScale.x, b.textureScale.y};
}
}  // namespace

std::vector<DrawBatch> gatherDrawList(World& world) {
    std::vector<DrawBatch> batches;
    std::map<BatchKey, size_t> index;
    for (MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        if (renderer->mesh == MeshKind::Custom && !renderer->customMeshValid()) continue;
        static const Material plainWhite;
        const Material* material = renderer->drawnMaterial() ? renderer->drawnMaterial() : &plainWhite;

        DrawBatch shape;
        shape.mesh = renderer->mesh;
        shape.customSource = renderer->mesh == MeshKind::Custom ? renderer : nullptr;
        shape.texture = material->mainTexture();
        if (shape.texture != TextureKind::None) {
            // Untextured materials ignore these, so they should not split batches.
            shape.secondColor = material->secondColor();
            shape.textureOffset = material->mainTextureOffset();
            shape.textureScale = material->mainTextureScale();
        }
        auto [it, added] = index.try_emplace(keyOf(shape), batches.size());
        if (added) batches.push_back(std::move(shape));

        const Transform& t = renderer->transform();
        batches[it->second].instances.push_back(
            {Matrix4::trs(t.position(), t.rotation(), t.lossyScale()), material->color()});
    }
    return batches;
}

}  // namespace engine
