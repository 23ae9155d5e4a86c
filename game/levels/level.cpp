/*
 * Dresses the scene for the level being raced and measures how far its finish lies from its start.
 * Switching the level on marks it as used and tells the race hub; start then resets the shown
 * progress, draws a sky, shows the level's buttons and paints the catalogue's materials. Those
 * materials belong to LevelsManager and not to the level, so each level that starts paints over
 * the colours of the one before. The hub and the managers are looked up on each use and skipped
 * when absent.
 */
#include "game/levels/level.h"

#include "engine/core/random.h"
#include "engine/platform/html_color.h"
#include "engine/render/render_settings.h"
#include "game/data/store/player_data_controller.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/form_buttons.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/race_hub.h"

namespace game {

// Totaldistance is left out because start computes it.
void Level::reflect(engine::TypeBuilder<Level>& type) {
    type.field("spawnPoint", &Level::spawnPoint)
        .field("FinshPoint", &Level::FinshPoint)
        .field("Lane1Aispwnpoint", &Level::Lane1Aispwnpoint)
        .field("Lane2Aispwnpoint", &Level::Lane2Aispwnpoint)
        .field("LevelUibtn", &Level::LevelUibtn)
        .field("MindifficultyDelay", &Level::MindifficultyDelay)
        .field("MaxdifficultyDelay", &Level::MaxdifficultyDelay)
        .field("RoadTrack", &Level::RoadTrack)
        .field("RoadTrackBorder", &Level::RoadTrackBorder)
        .field("WaterTrack", &Level::WaterTrack)
        .field("WaterTrackBorder", &Level::WaterTrackBorder)
        .field("BikeTrack", &Level::BikeTrack);
}
namespace {
// Whatever colour the parse yields is applied, a malformed string included (opaque black).
void paint(const engine::MaterialPtr& material, const std::string& html) {
    if (!material) return;
    engine::Color color;
    engine::parseHtmlColor(html, color);
    material->setColor(color);
}

// Returns a pointer into the list, good only while the list is unchanged, or nullptr for an empty
// one. The index relies on range leaving out its upper bound: three items give 0 to 2.
template <class T>
const T* pick(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(engine::Random::global().range(0, static_cast<int>(list.size())))];
}
}  // namespace

// Nothing in this class clears the flag again, so switching the level off does not make it count
// as new.
void Level::awake() { beenOn_ = true; }

void Level::onEnable() {
    if (RaceHub* hub = RaceHub::current()) hub->OnLevelEnabled();
}

void Level::start() {
    LevelsManager* catalogue = LevelsManager::instance.get();
    setProgress(&HudMenuManager::UserPosition, 0);
    if (catalogue)
        if (const engine::MaterialPtr* sky = pick(catalogue->skyboxes)) engine::RenderSettings::setSkybox(*sky);
    if (FormButtons* buttons = FormButtons::Instance.get()) buttons->showForLevel(LevelUibtn);
    if (RaceHub* hub = RaceHub::current()) hub->OnLevelStarted();
    if (catalogue) {
        // A draw of its own, separate from the road's below, so the two colours may differ.
        if (const std::string* shooter = pick(catalogue->RoadColor)) paint(catalogue->ShooterAi, *shooter);
        PlayerDataController* store = PlayerDataController::Instance.get();
        // With no store or no player data the level counts as 1, which selects the level's own
        // colours.
        const int shownLevel = store && store->playerData ? store->playerData->UnlimitedLevel : 1;
        // Level 15 still wears its own road colours; from 16 on they are drawn from the catalogue.
        if (shownLevel <= 15) {
            paint(catalogue->RoadTrack, RoadTrack);
            paint(catalogue->RoadTrackBorder, RoadTrackBorder);
        } else if (!catalogue->RoadColor.empty()) {
            // The index is drawn here and not through pick because the same one must choose the
            // border that goes with the road colour.
            size_t p =
                static_cast<size_t>(engine::Random::global().range(0, static_cast<int>(catalogue->RoadColor.size())));
            paint(catalogue->RoadTrack, catalogue->RoadColor[p]);
            // A border list shorter than the colour list leaves the border as it is.
            if (p < catalogue->RoadBorder.size()) paint(catalogue->RoadTrackBorder, catalogue->RoadBorder[p]);
        }
        paint(catalogue->WaterTrack, WaterTrack);
        paint(catalogue->WaterTrackBorder, WaterTrackBorder);
        if (catalogue->BikeTrack) paint(catalogue->BikeTrack, BikeTrack);
    }
    // A straight line between the two points, whatever the track does in between. If either is
    // missing the length stays 0.
    if (spawnPoint && FinshPoint)
        Totaldistance = (FinshPoint->transform().position() - spawnPoint->transform().position()).length();
}

TrackLayout* Level::trackLayout() const {
    // The cache is mutable so that this const getter can fill it. A level with no TrackLayout
    // searches again on each call.
    if (!layout_) layout_ = gameObject().getComponent<TrackLayout>();
    return layout_.get();
}

}  // namespace game
