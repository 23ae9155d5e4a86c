// The level result screen: each time it is shown it lays out a won or a lost level, plays the
// losing sound on a loss, reveals the stars of the hit band one by one, and, when an
// interstitial advert is loaded, shows a notice for a second and then the advert.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"

namespace game {

class GameOverMenuManager : public engine::Component {
public:
    engine::Handle<engine::Label> HitsText;
    std::vector<engine::Handle<engine::GameObject>> starsList;
    std::vector<engine::Handle<engine::GameObject>> starsListAd;
    engine::Handle<engine::GameObject> ViewAdvertisment;
    engine::Handle<engine::GameObject> btnNext;
    engine::Handle<engine::GameObject> FailUi;
    engine::Handle<engine::GameObject> CompleteUi;

    void onEnable() override;
    void onDisable() override;

    // Hides the notice and asks for the gameplay interstitial.
    void ShowAd();

    int earnedStars() const { return stars_; }

    static void reflect(engine::TypeBuilder<GameOverMenuManager>& type);

private:
    // Star reveal: 0.4 s per star of the first row, then 0.15 s per star of the second.
    engine::Routine setStars();
    void playLosingSound();

    int stars_ = 0;
};

}  // namespace game
