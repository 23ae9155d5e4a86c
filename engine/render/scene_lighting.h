// A scene's sky, ambient light and fog as designer data: applied to the render settings when the
// object comes alive, so a scene file sets its own look (a level may change it later).
#pragma once

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

class SceneLighting : public Component {
public:
    MaterialPtr skybox;
    Color ambientLight{0.45f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.8f, 0.85f, 0.9f, 1};
    float fogStart = 60;
    float fogEnd = 300;

    void awake() override;
    static void reflect(TypeBuilder<SceneLighting>& type);
};

}  // namespace engine
