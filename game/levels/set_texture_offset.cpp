/*
 * Waits, reads the material's current offset and writes it back with y moved on, so each step
 * builds on the last.
 */
#include "game/levels/set_texture_offset.h"

#include "engine/core/game_object.h"

namespace game {

void SetTextureOffset::reflect(engine::TypeBuilder<SetTextureOffset>& type) {
    type.field("offsetValue", &SetTextureOffset::offsetValue).field("rend", &SetTextureOffset::rend);
}

void SetTextureOffset::start() {
    rend = gameObject().getComponent<engine::MeshRenderer>();
    startRoutine(stepPanels());
}

engine::Routine SetTextureOffset::stepPanels() {
    for (;;) {
        co_await engine::WaitForSeconds{kBillboardStepSeconds};
        engine::MeshRenderer* renderer = rend.get();
        // Going back to the top of the loop reaches the wait again, so a missing renderer cannot
        // make the routine spin.
        if (!renderer) continue;
        engine::Material& own = renderer->material();
        const engine::Vector2 at = own.mainTextureOffset();
        offsetValue = {at.x, at.y + kBillboardPanelStep};
        own.setMainTextureOffset(offsetValue);
    }
}

}  // namespace game
