/*
 * Adds the camera, light, mesh renderer and scene lighting types to the given registry, each under
 * its class name as text.
 */
#include "engine/render/register_components.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"

namespace engine {

void registerRenderComponents(engine::TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<Light>("Light");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<SceneLighting>("SceneLighting");
}

}  // namespace engine
