/*
 * Copies the component's fields into the process-wide RenderSettings when it awakes. Later changes
 * to the fields have no effect on those settings by themselves.
 */
#include "engine/render/scene_lighting.h"

#include "engine/render/render_settings.h"

namespace engine {

void SceneLighting::awake() {
    // Without a sky here the previous one stays in place, whereas the ambient light and fog below
    // are overwritten regardless.
    if (skybox) RenderSettings::setSkybox(skybox);
    RenderSettings::setAmbientLight(ambientLight);
    RenderSettings::setFog(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogDistances(fogStart, fogEnd);
}

void SceneLighting::reflect(TypeBuilder<SceneLighting>& type) {
    type.field("skybox", &SceneLighting::skybox)
        .field("ambientLight", &SceneLighting::ambientLight)
        .field("fog", &SceneLighting::fog)
        .field("fogColor", &SceneLighting::fogColor)
        .field("fogStart", &SceneLighting::fogStart)
        .field("fogEnd", &SceneLighting::fogEnd);
}
}  // namespace engine
