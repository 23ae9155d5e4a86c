// The power-up stock and the balance: rewarded grants, completed purchases, conversion offers
// that trade 10 of the balance for one power-up, and the developer's test grant. These are the
// operations the store and the power-up pop-ups bind; the balance label and the rolling coin
// counter are the hub's (totalStars through its RefreshData, goldValueSlider).
//
// An offer buys at most one power-up per opening: converting closes it, and a conversion with
// no offer open is refused, so the balance checked when the offer opened never goes below 0.
#pragma once

#include <cstdint>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"
#include "game/data/record/player_data.h"

namespace game {

enum class PowerUp { LightBomb, Tornado, Gorilla };

// The save record's stock count of a power-up.
std::int32_t& stockOf(PlayerDataSerializeable& record, PowerUp powerUp);

class PowerUpShop : public engine::Component {
public:
    static constexpr int kConversionPrice = 10;
    static constexpr int kPurchasedStock = 10;
    static constexpr int kPurchasedStars = 300;
    static constexpr int kTestGrant = 100;

    // The test grant answers only in a developer build, after more than this many taps.
    bool developerBuild = false;
    int testGrantTapThreshold = 10;
    // The test grant's button: shown only in a developer build.
    engine::Handle<engine::GameObject> testGrantButton;
    // Says on screen what a conversion gave ("Tornado +1: you have 3"), for noticeSeconds of
    // real time (the offer that sold it has closed by then).
    engine::Handle<engine::Label> conversionNotice;
    float noticeSeconds = 2.5f;
    // Other controls for testers, shown only in a developer build (the result screen's +100 coins).
    std::vector<engine::Handle<engine::GameObject>> developerControls;

    void awake() override;

    void AdLightBomb() { rewardedGrant(PowerUp::LightBomb); }
    void AdTornado() { rewardedGrant(PowerUp::Tornado); }
    void AdGorilla() { rewardedGrant(PowerUp::Gorilla); }

    // The offers' WATCH buttons: a rewarded video, and the power-up only once it was watched to
    // the end. With no video ready the no-video notice opens and nothing is granted.
    void WatchVideoForLightBomb() { watchVideoFor(PowerUp::LightBomb); }
    void WatchVideoForTornado() { watchVideoFor(PowerUp::Tornado); }
    void WatchVideoForGorilla() { watchVideoFor(PowerUp::Gorilla); }

    void OnLightBombBuySuccess() { completedPurchase(PowerUp::LightBomb); }
    void OnTornadoBuySuccess() { completedPurchase(PowerUp::Tornado); }
    void OnGorrillaPowerBuySuccess() { completedPurchase(PowerUp::Gorilla); }
    void OnLightSarsBuySuccess();

    // Opens the offer pop-up `menu`, or the not-enough notice below the price.
    void ShowConvertMenuMenu(int menu);
    void ConvertStarsToLightBomb() { convert(PowerUp::LightBomb); }
    void ConvertStarsToTornado() { convert(PowerUp::Tornado); }
    void ConvertStarsToGorilaPower() { convert(PowerUp::Gorilla); }

    // Rolls the coin counter by `value`; the balance is not touched.
    void RefreshStars(int value);
    void RefreshLightBomb() { refreshSoon(); }
    void RefreshTornado() { refreshSoon(); }
    void RefreshGorilla() { refreshSoon(); }

    void addStar();
    void OnTestBuildUnlockClick();

    // Store buttons with no purchase behind them.
    void BuyLightBomb() {}
    void BuyTornado() {}
    void BuyGorilla() {}
    void BuyStars() {}
    void ShowRewardedAd() {}
    void OnStarTornado() {}

    bool offerOpen() const { return offerOpen_; }

    static void reflect(engine::TypeBuilder<PowerUpShop>& type);

private:
    void rewardedGrant(PowerUp powerUp);
    void watchVideoFor(PowerUp powerUp);
    void completedPurchase(PowerUp powerUp);
    void convert(PowerUp powerUp);
    void refreshSoon();
    void tellConverted(PowerUp powerUp, std::int32_t stock);
    engine::Routine hideNoticeLater();

    int testGrantTaps_ = 0;
    bool offerOpen_ = false;
};

}  // namespace game
