#include "game/race/register_components.h"

#include "game/race/ai_controller.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/level_complete.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"
#include "game/race/space_track_controller.h"
#include "game/race/tutorial_trigger.h"
#include "game/race/vehicle_area_manger.h"
#include "game/race/water_lane_controller.h"
#include "game/race/water_safing.h"

namespace game {

void registerRaceComponents(engine::TypeRegistry& types) {
    types.add<AiController>("AiController");
    types.add<GameManager>("GameManager");
    types.add<HudMenuManager>("HudMenuManager");
    types.add<PlayerController>("PlayerController");
    types.add<Playercamera>("Playercamera");
    types.add<SpaceTrackController>("SpaceTrackController");
    types.add<TutorialTrigger>("TutorialTrigger");
    types.add<VehicleArea_Manger>("VehicleArea_Manger");
    types.add<WaterLaneController>("WaterLaneController");
    types.add<WaterSafing>("WaterSafing");
    types.add<levelcomplete>("levelcomplete");
}

}  // namespace game
