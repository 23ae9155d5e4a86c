// A racer's own colour. Every form's body is built from shared parts, so the player and both
// rivals would look alike; the livery repaints the parts drawn with `paintedMaterial` (the
// form's body material) in `paint`, each through its own copy, and leaves glass, tyres and the
// shared material itself alone. The racer templates name the material, the scene gives each
// racer its colour.
#pragma once

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace game {

class RacerLivery : public engine::Component {
public:
    engine::Color paint = engine::Color::white();
    engine::MaterialPtr paintedMaterial;

    void awake() override;
    // Paints again, for a colour changed after the racer woke.
    void Repaint();

    static void reflect(engine::TypeBuilder<RacerLivery>& type);
};

}  // namespace game
