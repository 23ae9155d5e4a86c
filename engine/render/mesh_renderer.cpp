/*
 * Decides which material a renderer uses and checks its custom triangles. Once material() has made
 * a private copy, that copy is drawn, and later changes to sharedMaterial no longer show.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!ownMaterial_)
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    return *ownMaterial_;
}

Color MeshRenderer::color() const {
    const Material* drawn = drawnMaterial();
    return drawn ? drawn->color() : Color::white();
}

bool MeshRenderer::customMeshValid() const {
    if (customIndices.empty() || customIndices.size() % 3 != 0) return false;
    for (int index : customIndices)
        if (index < 0 || static_cast<size_t>(index) >= customVertices.size()) return false;
    return true;
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& type) {
    // The private material copy is not registered as a field.
    type.field("mesh", &MeshRenderer::mesh)
        .field("customVertices", &MeshRenderer::customVertices)
        .field("customIndices", &MeshRenderer::customIndices)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

}  // namespace engine
