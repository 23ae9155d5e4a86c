// The tornado's root: switching it on shows the tornado camera for six seconds and starts the
// animation of its moving part; switching it off snaps that part back to its resting point.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"

namespace game {

class TornadoController : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> PosTransform;
    engine::Handle<engine::Camera> tornadoCamera;

    void onEnable() override;
    void onDisable() override;
    void ResetCamera();

    static void reflect(engine::TypeBuilder<TornadoController>& type);
};

}  // namespace game
