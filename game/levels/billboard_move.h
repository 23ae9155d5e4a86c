// A scrolling surface: every frame its texture's offset is (game time x `scrollSpeed`, 0), in
// texture widths, on its own copy of the material.
#pragma once

#include "engine/core/reflection.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class BillboardMove : public engine::Component {
public:
    float scrollSpeed = 0.5f;
    engine::Handle<engine::MeshRenderer> rend;

    void start() override;
    void update() override;

    static void reflect(engine::TypeBuilder<BillboardMove>& type);
};

}  // namespace game
