/*
 * Scrolls a texture by computing its offset from total game time, not by adding steps, so the
 * position does not depend on frame rate.
 */
#include "game/levels/billboard_move.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

void BillboardMove::reflect(engine::TypeBuilder<BillboardMove>& type) {
    type.field("scrollSpeed", &BillboardMove::scrollSpeed).field("rend", &BillboardMove::rend);
}

void BillboardMove::start() { rend = gameObject().getComponent<engine::MeshRenderer>(); }

void BillboardMove::update() {
    engine::MeshRenderer* renderer = rend.get();
    if (!renderer) return;
    // At the default speed of 0.5, ten seconds give an offset of 5.
    const float offset = static_cast<float>(world().time().gameTime() * scrollSpeed);
    renderer->material().setMainTextureOffset({offset, 0});
}

}  // namespace game
