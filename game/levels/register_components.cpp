#include "game/levels/register_components.h"

#include "game/levels/billboard_move.h"
#include "game/levels/level.h"
#include "game/levels/levels_manager.h"
#include "game/levels/look_at_camera.h"
#include "game/levels/set_texture_offset.h"
#include "game/levels/track_layout.h"

namespace game {

void registerLevelComponents(engine::TypeRegistry& types) {
    types.add<Level>("Level");
    types.add<LevelsManager>("LevelsManager");
    types.add<TrackLayout>("TrackLayout");
    // Roadside scenery.
    types.add<BillboardMove>("BillboardMove");
    types.add<LookAtCamera>("LookAtCamera");
    types.add<SetTextureOffset>("SetTextureOffset");
}

}  // namespace game
