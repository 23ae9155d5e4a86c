/*
 * Gathers the component types of the engine, game and app libraries into one type registry by
 * handing that same registry to each library's registration function in turn, keeping no state of
 * its own.
 */
#include "app/brannock/component_libraries.h"

#include "app/brannock/demo_components.h"
#include "app/brannock/panel_switch.h"
#include "engine/anim/register_components.h"
#include "engine/audio/source/register_components.h"
#include "engine/physics/register_components.h"
#include "engine/render/register_components.h"
#include "engine/scene/register_components.h"
#include "engine/ui/register_components.h"
#include "game/ads/register_components.h"
#include "game/analytics/register_components.h"
#include "game/data/store/register_components.h"
#include "game/device/register_components.h"
#include "game/levels/register_components.h"
#include "game/powerups/register_components.h"
#include "game/race/register_components.h"
#include "game/replay/register_components.h"
#include "game/ui/register_components.h"

namespace app {

// Called without an argument by prepareRun, so the types land in the shared
// TypeRegistry::instance(), before the assets are looked up and well before loadFirstScene builds
// a world from scene data.
void registerAllComponents(engine::TypeRegistry& types) {
    engine::registerSceneComponents(types);
    engine::registerPhysicsComponents(types);
    engine::registerRenderComponents(types);
    engine::registerUiComponents(types);
    engine::registerAnimComponents(types);
    engine::registerAudioComponents(types);
    game::registerStoreComponents(types);
    game::registerLevelComponents(types);
    game::registerRaceComponents(types);
    game::registerReplayComponents(types);
    game::registerMenuComponents(types);
    game::registerPowerUpComponents(types);
    game::registerDeviceComponents(types);
    game::registerAnalyticsComponents(types);
    game::registerAdsComponents(types);
    registerSceneWiringComponents(types);
    // Runs unconditionally, because which scene will load, the build index's or one given by
    // --scene, is settled only later in loadFirstScene.
    registerDemoComponents(types);
}

}  // namespace app
