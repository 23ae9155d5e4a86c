/*
 * Enters the power-up component types into the type registry, each under a text name equal to its
 * class name. It keeps no state of its own; everything goes into the registry passed in.
 */
#include "game/powerups/register_components.h"

#include "game/powerups/adjacant_manager.h"
#include "game/powerups/cameramovement.h"
#include "game/powerups/colaps_controller.h"
#include "game/powerups/fracturable_building.h"
#include "game/powerups/fracture_controoler.h"
#include "game/powerups/king_kong_controller.h"
#include "game/powerups/light_bomb_controller.h"
#include "game/powerups/power_up_stage.h"
#include "game/powerups/rotate_tor.h"
#include "game/powerups/tor_gravity.h"
#include "game/powerups/tornado_controller.h"
#include "game/powerups/tornado_gravity.h"

namespace game {

// A new power-up component needs its own line here, or this function leaves the registry without
// it.
void registerPowerUpComponents(engine::TypeRegistry& types) {
    types.add<AdjacantManager>("AdjacantManager");
    types.add<Cameramovement>("Cameramovement");
    types.add<ColapsController>("ColapsController");
    types.add<FracturableBuilding>("FracturableBuilding");
    types.add<FractureControoler>("FractureControoler");
    types.add<KingKongController>("KingKongController");
    types.add<LightBombController>("LightBombController");
    types.add<PowerUpStage>("PowerUpStage");
    types.add<RotateTor>("RotateTor");
    // Deriving from RotateTor does not register this type; it needs its own entry to be found
    // under its own name.
    types.add<RotateTor1>("RotateTor1");
    types.add<TorGravity>("TorGravity");
    types.add<TornadoController>("TornadoController");
    types.add<TornadoGravity>("TornadoGravity");
}

}  // namespace game
