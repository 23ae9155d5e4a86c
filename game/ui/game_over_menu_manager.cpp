/*
 * Sets up the end-of-race screen each time it is enabled. The win or fail parts are switched at
 * once, then a routine reveals the stars one by one while a separate timer leads to the
 * interstitial, so neither waits for the other.
 */
#include "game/ui/game_over_menu_manager.h"

#include <string>

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "game/race/m_constants.h"
#include "game/shared/menu_adverts.h"
#include "game/shared/menu_hub.h"
#include "game/shared/shown.h"
#include "game/ui/routine_start.h"
#include "game/ui/star_band.h"

namespace game {

void GameOverMenuManager::reflect(engine::TypeBuilder<GameOverMenuManager>& type) {
    type.field("HitsText", &GameOverMenuManager::HitsText)
        .field("starsList", &GameOverMenuManager::starsList)
        .field("starsListAd", &GameOverMenuManager::starsListAd)
        .field("ViewAdvertisment", &GameOverMenuManager::ViewAdvertisment)
        .field("btnNext", &GameOverMenuManager::btnNext)
        .field("FailUi", &GameOverMenuManager::FailUi)
        .field("CompleteUi", &GameOverMenuManager::CompleteUi)
        .operation("ShowAd", &GameOverMenuManager::ShowAd);
}
void GameOverMenuManager::onEnable() {
    bool won = MConstants::isPlayerWin;
    if (!won) playLosingSound();
    show(CompleteUi, won);
    show(FailUi, !won);
    show(btnNext, won);
    showAll(starsListAd, false);
    startMenuRoutine(*this, setStars());

    MenuAdverts* adverts = MenuAdverts::current();
    if (adverts && adverts->isInterstitialAdAvaible()) {
        show(ViewAdvertisment, true);
        // Goes by the operation name registered in reflect, so the two strings must stay the same.
        invoke("ShowAd", 1.0f);
    }
}

void GameOverMenuManager::onDisable() { showAll(starsListAd, false); }

void GameOverMenuManager::playLosingSound() {
    MenuHub* hub = MenuHub::current();
    engine::AudioSource* effects = hub ? hub->effectsSource() : nullptr;
    if (!effects) return;
    // The level's tune loops on this source; clearing the clip alone leaves it playing.
    effects->Stop();
    // The source is shared through the hub, so the tune is taken off it before the losing sound
    // plays as a one shot.
    effects->clip = nullptr;
    if (auto losing = hub->losingSound()) effects->PlayOneShot(losing);
}

engine::Routine GameOverMenuManager::setStars() {
    StarBand band = starBandFor(MConstants::TOTAL_HITS);
    // The label shows the hit limit of the band reached, not the player's own hits.
    if (engine::Label* label = HitsText.get()) label->setText(std::to_string(band.hitLimit));
    stars_ = band.stars;
    showAll(starsList, false);
    // Star objects past the band stay hidden and cost no waiting.
    for (size_t j = 0; j < starsList.size(); ++j) {
        if (static_cast<int>(j) >= stars_) continue;
        show(starsList[j], true);
        // The wait also follows the last star. With 3 stars they appear at about 0, 0.4 and 0.8
        // seconds, and the second list starts at 1.2.
        co_await engine::WaitForSeconds{0.4f};
    }
    for (size_t i = 0; i < starsListAd.size(); ++i) {
        if (static_cast<int>(i) >= stars_) continue;
        show(starsListAd[i], true);
        co_await engine::WaitForSeconds{0.15f};
    }
}

void GameOverMenuManager::ShowAd() {
    show(ViewAdvertisment, false);
    // Asks for the layer again, since it may have been removed during the one-second delay.
    if (MenuAdverts* adverts = MenuAdverts::current()) adverts->ShowGamePlayInterstitialAd();
}

}  // namespace game
