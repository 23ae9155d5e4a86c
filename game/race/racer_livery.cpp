/*
 * Sets the colour of the renderers under the racer that use one given material, on waking and on
 * request.
 */
#include "game/race/racer_livery.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void RacerLivery::reflect(engine::TypeBuilder<RacerLivery>& type) {
    type.field("paint", &RacerLivery::paint)
        .field("paintedMaterial", &RacerLivery::paintedMaterial)
        .operation("Repaint", &RacerLivery::Repaint);
}

void RacerLivery::awake() { Repaint(); }

void RacerLivery::Repaint() {
    // A null material would otherwise match renderers that have none.
    if (!paintedMaterial) return;
    for (auto* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->sharedMaterial == paintedMaterial) renderer->setColor(paint);
}

}  // namespace game
