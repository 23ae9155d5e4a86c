/*
 * Changes the stock counts and the star balance in the current save record, then has the hub show
 * the result. Grants, purchases, conversions and test grants all reach a stock count through
 * stockOf, and each leaves without effect when there is no record. A conversion takes two calls in
 * order: ShowConvertMenuMenu opens an offer by setting offerOpen_, and convert uses it up. The
 * paths differ in whether they save and in how the screen is refreshed: at once, after half a
 * second, or by rolling the coin counter.
 */
#include "game/ui/power_up_shop.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/record/saturating.h"
#include "game/race/hud_menu_manager.h"
#include "game/shared/menu_adverts.h"
#include "game/shared/menu_hub.h"
#include "game/shared/menu_names.h"
#include "game/shared/shown.h"
#include "game/ui/save_record.h"
#include "game/ui/sliding_number.h"

namespace game {
namespace {
int congratulationsOf(PowerUp powerUp) {
    switch (powerUp) {
        case PowerUp::LightBomb: return toIndex(SubMenuNames::LIGHTBOMB_CONGRATS_POPUP);
        case PowerUp::Tornado: return toIndex(SubMenuNames::TORNADO_CONGRATS_POPUP);
        case PowerUp::Gorilla: return toIndex(SubMenuNames::GORILLA_POWER_CONGRATS_POPUP);
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return toIndex(SubMenuNames::TORNADO_CONGRATS_POPUP);
}

// Tells the three conversion pop-ups from other sub-menus. A new conversion pop-up has to be
// listed here, or convert will refuse every purchase made from it.
bool isOffer(int menu) {
    return menu == toIndex(SubMenuNames::CONVERT_TO_TORNADO) || menu == toIndex(SubMenuNames::CONVERT_TO_LIGHTBOMB) ||
           menu == toIndex(SubMenuNames::GORILLA_POWER);
}

const char* nameOf(PowerUp powerUp) {
    switch (powerUp) {
        case PowerUp::LightBomb: return "Lightning";
        case PowerUp::Tornado: return "Tornado";
        case PowerUp::Gorilla: return "Gorilla";
    }
    return "Power-up";
}

void showSubMenu(int menu) {
    if (MenuHub* hub = MenuHub::current()) hub->showSubMenu(menu);
}

}  // namespace

// Returns a reference into the record, so callers change the count in place; it must not be kept
// longer than the record. A value outside the enumeration falls back to the light bomb count.
std::int32_t& stockOf(PlayerDataSerializeable& record, PowerUp powerUp) {
    switch (powerUp) {
        case PowerUp::LightBomb: return record.totalLightBombCount;
        case PowerUp::Tornado: return record.totalTornadoCount;
        case PowerUp::Gorilla: return record.totalGorillaAttack;
    }
    return record.totalLightBombCount;
}

void PowerUpShop::reflect(engine::TypeBuilder<PowerUpShop>& type) {
    type.field("developerBuild", &PowerUpShop::developerBuild)
        .field("testGrantTapThreshold", &PowerUpShop::testGrantTapThreshold)
        .field("testGrantButton", &PowerUpShop::testGrantButton)
        .field("conversionNotice", &PowerUpShop::conversionNotice)
        .field("noticeSeconds", &PowerUpShop::noticeSeconds)
        .field("developerControls", &PowerUpShop::developerControls)
        .operation("AdLightBomb", &PowerUpShop::AdLightBomb)
        .operation("AdTornado", &PowerUpShop::AdTornado)
        .operation("AdGorilla", &PowerUpShop::AdGorilla)
        .operation("WatchVideoForLightBomb", &PowerUpShop::WatchVideoForLightBomb)
        .operation("WatchVideoForTornado", &PowerUpShop::WatchVideoForTornado)
        .operation("WatchVideoForGorilla", &PowerUpShop::WatchVideoForGorilla)
        .operation("OnLightBombBuySuccess", &PowerUpShop::OnLightBombBuySuccess)
        .operation("OnTornadoBuySuccess", &PowerUpShop::OnTornadoBuySuccess)
        .operation("OnGorrillaPowerBuySuccess", &PowerUpShop::OnGorrillaPowerBuySuccess)
        .operation("OnLightSarsBuySuccess", &PowerUpShop::OnLightSarsBuySuccess)
        .operation("ShowConvertMenuMenu", &PowerUpShop::ShowConvertMenuMenu)
        .operation("ConvertStarsToLightBomb", &PowerUpShop::ConvertStarsToLightBomb)
        .operation("ConvertStarsToTornado", &PowerUpShop::ConvertStarsToTornado)
        .operation("ConvertStarsToGorilaPower", &PowerUpShop::ConvertStarsToGorilaPower)
        .operation("RefreshStars", &PowerUpShop::RefreshStars)
        .operation("RefreshLightBomb", &PowerUpShop::RefreshLightBomb)
        .operation("RefreshTornado", &PowerUpShop::RefreshTornado)
        .operation("RefreshGorilla", &PowerUpShop::RefreshGorilla)
        .operation("addStar", &PowerUpShop::addStar)
        .operation("OnTestBuildUnlockClick", &PowerUpShop::OnTestBuildUnlockClick)
        .operation("BuyLightBomb", &PowerUpShop::BuyLightBomb)
        .operation("BuyTornado", &PowerUpShop::BuyTornado)
        .operation("BuyGorilla", &PowerUpShop::BuyGorilla)
        .operation("BuyStars", &PowerUpShop::BuyStars)
        .operation("ShowRewardedAd", &PowerUpShop::ShowRewardedAd)
        .operation("OnStarTornado", &PowerUpShop::OnStarTornado);
}
// A missing adverts object and an advert that is not ready are handled alike. The return comes
// before any video is requested, so no callback is left waiting.
void PowerUpShop::watchVideoFor(PowerUp powerUp) {
    MenuAdverts* adverts = MenuAdverts::current();
    if (!adverts || !adverts->isAdReady()) {
        if (HudMenuManager* hud = HudMenuManager::Instance.get()) show(hud->noVideoPopup, true);
        return;
    }
    // The video may end after the shop is gone; the handle then reads as empty.
    engine::Handle<PowerUpShop> self(this);
    // The callback captures the handle and not this, and grants only if the shop still exists and
    // the video was reported as watched.
    adverts->ShowRewardBasedVideo([self, powerUp](bool watched) {
        if (PowerUpShop* shop = self.get(); shop && watched) shop->rewardedGrant(powerUp);
    });
}

// Asks the hub to refresh its data half a second from now; without a hub the record keeps its new
// values and only the display is left as it was.
void PowerUpShop::refreshSoon() {
    if (MenuHub* hub = MenuHub::current()) hub->refreshDataAfter(0.5f);
}

// Not saved: the grant reaches the file with the next save of any kind.
void PowerUpShop::rewardedGrant(PowerUp powerUp) {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    addSaturating(stockOf(*record, powerUp), 1);
    refreshSoon();
}

// The stock is raised in memory first, and the congratulations pop-up opens only when the save
// reports success. A stock of 3 becomes 13.
void PowerUpShop::completedPurchase(PowerUp powerUp) {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    addSaturating(stockOf(*record, powerUp), kPurchasedStock);
    if (saveCurrentRecord()) showSubMenu(congratulationsOf(powerUp));
}

void PowerUpShop::OnLightSarsBuySuccess() {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    addSaturating(record->TotalCoin, kPurchasedStars);
    if (saveCurrentRecord()) showSubMenu(toIndex(SubMenuNames::STARS_SUCCESS));
}

// A balance of 9 leads to the not-enough notice and a balance of 10 opens the menu. No stars are
// taken here; that happens in convert.
void PowerUpShop::ShowConvertMenuMenu(int menu) {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    if (record->TotalCoin < kConversionPrice) {
        // Also withdraws an offer opened earlier, so convert cannot act on it behind the notice.
        offerOpen_ = false;
        showSubMenu(toIndex(SubMenuNames::NOT_ENOUGH_STARS));
        return;
    }
    // Opening a menu that is not an offer clears the flag too, so the flag always follows the last
    // menu opened through here.
    offerOpen_ = isOffer(menu);
    showSubMenu(menu);
}

// Trades the price for one power-up. With a balance of 25 and 4 gorillas, the record ends at 15
// and 5, the counter is told to roll by -10, and the notice reads "Gorilla +1: you have 5".
void PowerUpShop::convert(PowerUp powerUp) {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    // The balance is checked again because it may have changed since the offer opened.
    if (!offerOpen_ || record->TotalCoin < kConversionPrice) {
        engine::Log::write("A conversion needs an open offer and a balance of " + std::to_string(kConversionPrice) +
                           "; it is ignored");
        return;
    }
    // Cleared before anything is paid, so a second press on the same offer is refused.
    offerOpen_ = false;
    record->TotalCoin -= kConversionPrice;
    RefreshStars(-kConversionPrice);
    addSaturating(stockOf(*record, powerUp), 1);
    saveCurrentRecord();
    refreshSoon();
    if (MenuHub* hub = MenuHub::current()) hub->CloseSubMenu();
    tellConverted(powerUp, stockOf(*record, powerUp));
}

// Without a notice label the conversion still stands; it is just not announced.
void PowerUpShop::tellConverted(PowerUp powerUp, std::int32_t stock) {
    engine::Label* notice = conversionNotice.get();
    if (!notice) return;
    notice->setText(std::string(nameOf(powerUp)) + " +1: you have " + std::to_string(stock));
    notice->gameObject().setActive(true);
    startRoutine(hideNoticeLater());
}

engine::Routine PowerUpShop::hideNoticeLater() {
    co_await engine::WaitForSecondsRealtime{noticeSeconds};
    // The handle is read again after the wait, because the label may have gone in the meantime.
    if (engine::Label* notice = conversionNotice.get()) notice->gameObject().setActive(false);
}

void PowerUpShop::RefreshStars(int value) {
    MenuHub* hub = MenuHub::current();
    // The hub's counter is used only when it is a SlidingNumber; with another type, or without a
    // hub, the roll is skipped.
    if (auto* counter = hub ? dynamic_cast<SlidingNumber*>(hub->coinCounter()) : nullptr)
        counter->AddToNumber(static_cast<float>(value));
}

// Unlike a rewarded grant, this saves at once and refreshes the hub without the half-second delay.
void PowerUpShop::addStar() {
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    addSaturating(record->TotalCoin, 1);
    saveCurrentRecord();
    if (MenuHub* hub = MenuHub::current()) hub->RefreshData();
}

// Sets visibility both ways, so the scene's own active state for these controls does not matter.
// Empty handles are skipped.
void PowerUpShop::awake() {
    if (engine::GameObject* button = testGrantButton.get()) button->setActive(developerBuild);
    for (auto& control : developerControls)
        if (engine::GameObject* shown = control.get()) shown->setActive(developerBuild);
}

void PowerUpShop::OnTestBuildUnlockClick() {
    if (!developerBuild) {
        engine::Log::write("The test grant is only bound in a developer build");
        return;
    }
    ++testGrantTaps_;
    engine::Log::write(" Click " + std::to_string(testGrantTaps_));
    // With a threshold of 10 the eleventh tap is the first to grant. The count is not reset, so
    // each later tap grants again.
    if (testGrantTaps_ <= testGrantTapThreshold) return;
    PlayerDataSerializeable* record = currentRecord();
    if (!record) return;
    for (PowerUp powerUp : {PowerUp::LightBomb, PowerUp::Tornado, PowerUp::Gorilla})
        addSaturating(stockOf(*record, powerUp), kTestGrant);
    saveCurrentRecord();
    if (MenuHub* hub = MenuHub::current()) hub->RefreshData();
}

}  // namespace game
