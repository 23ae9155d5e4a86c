// Class-wide look of the scene: the sky, ambient light and distance fog. Levels swap the sky
// material at run time; the state outlives scene loads like any class-wide setting.
#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class RenderSettings {
public:
    // The sky: a gradient from the material's colour (top) to its second colour (bottom).
    // With none, the camera's clear colour fills the background.
    static const MaterialPtr& skybox();
    static void setSkybox(MaterialPtr sky);

    static Color ambientLight();
    static void setAmbientLight(Color color);

    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(Color color);
    // Linear fog: none nearer than start, full at end (world units from the camera).
    static float fogStartDistance();
    static float fogEndDistance();
    static void setFogDistances(float start, float end);

    // Back to the defaults (for tests and a fresh run).
    static void reset();
};

}  // namespace engine
