// A stepping billboard: every 5 s its picture moves on by a third of its texture, so a repeating
// texture of three panels stacked vertically shows them in turn, round and round. It changes its
// own copy of the material, so billboards sharing a material step independently.
#pragma once

#include "engine/core/reflection.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class SetTextureOffset : public engine::Component {
public:
    engine::Vector2 offsetValue{};
    engine::Handle<engine::MeshRenderer> rend;

    void start() override;

    static void reflect(engine::TypeBuilder<SetTextureOffset>& type);

private:
    engine::Routine stepPanels();
};

inline constexpr float kBillboardStepSeconds = 5;
inline constexpr float kBillboardPanelStep = 0.33333334f;

}  // namespace game
