/*
 * Works out on each update which form button the player needs, if any, and blinks its outline.
 * neededButton reads the race through shared handles and gives nullptr when any piece is absent;
 * update moves the warning when the answer changes, and clear restores the outline saved when it
 * began.
 */
#include "game/ui/form_warning.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/levels/level.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/form_buttons.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {

void FormWarning::reflect(engine::TypeBuilder<FormWarning>& type) {
    type.field("warningColor", &FormWarning::warningColor).field("blinksPerSecond", &FormWarning::blinksPerSecond);
}

engine::Image* FormWarning::neededButton() const {
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    FormButtons* buttons = FormButtons::Instance.get();
    LevelsManager* catalogue = LevelsManager::instance.get();
    TrackLayout* layout = catalogue ? catalogue->currentTrackLayout() : nullptr;
    if (!player || !player->Ismove || !buttons || !layout) return nullptr;
    const TrackLayout::PlacedSection* section = layout->sectionAt(kPlayerLane, player->transform().position());
    if (!section || section->suits(player->VehicleType)) return nullptr;
    engine::Button* button = buttons->buttonFor(formOfKind(section->kind));
    if (!button || !button->isActiveAndEnabled()) return nullptr;
    return button->gameObject().getComponent<engine::Image>();
}

void FormWarning::clear() {
    if (engine::Image* image = warned_.get()) image->outlineColor = designerOutline_;
    warned_ = nullptr;
}

void FormWarning::update() {
    engine::Image* needed = neededButton();
    if (needed != warned_.get()) {
        // Must come before designerOutline_ is overwritten, or the old button would be given the
        // new one's colour.
        clear();
        if (needed) designerOutline_ = needed->outlineColor;
        warned_ = needed;
    }
    if (!needed) return;
    const double phase = world().time().realTime() * blinksPerSecond;
    // Lit for the first 60% of each cycle. At 2.5 blinks per second, 1.1 seconds gives phase 2.75,
    // whose fraction 0.75 shows the designer's colour.
    const bool lit = phase - std::floor(phase) < 0.6;
    needed->outlineColor = lit ? warningColor : designerOutline_;
}

}  // namespace game
