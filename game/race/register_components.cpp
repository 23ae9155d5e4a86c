/*
 * Enters the race's component classes in the engine's type registry, each under a fixed text name.
 * The one function here keeps no state of its own and only fills the registry it is handed.
 */
#include "game/race/register_components.h"

#include "game/race/active_aicharacters.h"
#include "game/race/ai_character_controller.h"
#include "game/race/ai_controller.h"
#include "game/race/basic_movement.h"
#include "game/race/breakable_object.h"
#include "game/race/charactercontroller.h"
#include "game/race/destroy_by_boundary.h"
#include "game/race/form_buttons.h"
#include "game/race/form_feedback.h"
#include "game/race/game_manager.h"
#include "game/race/homing.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/hum_by_distance.h"
#include "game/race/level_complete.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"
#include "game/race/racer_livery.h"
#include "game/race/rigitbodytest.h"
#include "game/race/self_deactivator.h"
#include "game/race/space_track_controller.h"
#include "game/race/trigger_controler.h"
#include "game/race/tutorial_trigger.h"
#include "game/race/vehicle_area_manger.h"
#include "game/race/water_lane_controller.h"
#include "game/race/water_safing.h"

namespace game {

// Each name is a literal, not derived from the class, so renaming a class leaves its registered
// name as it was, while editing the literal changes the name the registry knows. A new component
// needs both its header above and a line here.
void registerRaceComponents(engine::TypeRegistry& types) {
    types.add<AiController>("AiController");
    types.add<GameManager>("GameManager");
    types.add<FormButtons>("FormButtons");
    types.add<HudMenuManager>("HudMenuManager");
    types.add<HumByDistance>("HumByDistance");
    types.add<PlayerController>("PlayerController");
    types.add<Playercamera>("Playercamera");
    types.add<SpaceTrackController>("SpaceTrackController");
    types.add<TutorialTrigger>("TutorialTrigger");
    types.add<VehicleArea_Manger>("VehicleArea_Manger");
    types.add<WaterLaneController>("WaterLaneController");
    types.add<WaterSafing>("WaterSafing");
    // The lower-case spelling is the registered name and differs from that of the header,
    // level_complete.h.
    types.add<levelcomplete>("levelcomplete");
    // The track's hazards.
    types.add<ActiveAicharacters>("ActiveAicharacters");
    types.add<AiCharacterController>("AiCharacterController");
    types.add<BasicMovement>("BasicMovement");
    types.add<BreakableObject>("BreakableObject");
    types.add<DestroyByBoundary>("DestroyByBoundary");
    types.add<Homing>("Homing");
    types.add<SelfDeactivator>("SelfDeactivator");
    // Not a hazard despite the heading above: it paints the racers' bodies.
    types.add<RacerLivery>("RacerLivery");
    types.add<FormFeedback>("FormFeedback");
    types.add<TriggerControler>("TriggerControler");
    // A separate type from AiCharacterController, so the two names must not be merged.
    types.add<charactercontroller>("charactercontroller");
    types.add<rigitbodytest>("rigitbodytest");
}

}  // namespace game
