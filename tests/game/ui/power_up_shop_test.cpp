/*
 * Checks how the power-up shop and the store change the player's record, and what they ask of the
 * menu hub and the coin counter. The shop fixture joins a real save store in a private directory
 * to a hub that records its calls. Tests press the shop's handlers and then compare four things:
 * the record in memory, the record read back from the file, the hub's calls in order, and the
 * counter's target. Some changes reach only memory and some hub calls come half a second later, so
 * when a check is made matters as much as what it expects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shared/menu_names.h"
#include "game/ui/power_up_shop.h"
#include "game/ui/store.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/game/ui/test_hub.h"

namespace game::test {
namespace {

using Calls = std::vector<std::string>;

struct ShopTest : MenuFixture {
    PlayerDataController* store = nullptr;
    TestHub* hub = nullptr;
    SlidingNumber* counter = nullptr;
    PowerUpShop* shop = nullptr;

    void SetUp() override {
        // Made before the batch opens, so the save store is already in the world when the shop
        // comes to life at the end of this function.
        store = &makeStore(50);
        engine::World::Construction batch(world);
        hub = &object("Hub").addComponent<TestHub>();
        counter = &object("Coins").addComponent<SlidingNumber>();
        counter->animationTime = 1;
        hub->goldValueSlider = counter;
        MenuHub::install(hub);
        shop = &object("Shop").addComponent<PowerUpShop>();
    }
    // The installed hub is an object of this test's world, so it is taken out here, before the
    // fixture's destructor ends that world.
    void TearDown() override { MenuHub::uninstall(); }

    PlayerDataSerializeable& record() { return *store->playerData; }
    // A known starting point, on disk too.
    void resetRecord(int coins) {
        record().TotalCoin = coins;
        record().totalLightBombCount = record().totalTornadoCount = record().totalGorillaAttack = 0;
        store->Save();
        counter->SetDefault(static_cast<float>(coins));
        hub->calls.clear();
    }
};

TEST_F(ShopTest, EveryGrantPurchaseAndConversionChangesWhatItShould) {
    struct Row {
        const char* name;
        std::function<void(PowerUpShop&)> act;
        int coins, lightBombs, tornadoes, gorillas;  // changes
        bool onDisk;                                 // the file holds the record as it is now
        // The hub's calls made during the action, and those added about half a second later. Both
        // are compared whole and in order, so an extra call fails the row too.
        Calls atOnce, afterHalfASecond;
    };
    const std::string lightbombOffer = "showSubMenu " + std::to_string(toIndex(SubMenuNames::CONVERT_TO_LIGHTBOMB));
    const std::string tornadoOffer = "showSubMenu " + std::to_string(toIndex(SubMenuNames::CONVERT_TO_TORNADO));
    const std::string gorillaOffer = "showSubMenu " + std::to_string(toIndex(SubMenuNames::GORILLA_POWER));
    const Row rows[] = {
        {"AdLightBomb", [](PowerUpShop& s) { s.AdLightBomb(); }, 0, 1, 0, 0, false, {}, {"RefreshData"}},
        {"AdTornado", [](PowerUpShop& s) { s.AdTornado(); }, 0, 0, 1, 0, false, {}, {"RefreshData"}},
        {"AdGorilla", [](PowerUpShop& s) { s.AdGorilla(); }, 0, 0, 0, 1, false, {}, {"RefreshData"}},
        {"OnLightBombBuySuccess",
         [](PowerUpShop& s) { s.OnLightBombBuySuccess(); },
         0,
         10,
         0,
         0,
         true,
         {"showSubMenu 5"},
         {}},
        {"OnTornadoBuySuccess",
         [](PowerUpShop& s) { s.OnTornadoBuySuccess(); },
         0,
         0,
         10,
         0,
         true,
         {"showSubMenu 4"},
         {}},
        {"OnGorrillaPowerBuySuccess",
         [](PowerUpShop& s) { s.OnGorrillaPowerBuySuccess(); },
         0,
         0,
         0,
         10,
         true,
         {"showSubMenu 12"},
         {}},
        {"OnLightSarsBuySuccess",
         [](PowerUpShop& s) { s.OnLightSarsBuySuccess(); },
         300,
         0,
         0,
         0,
         true,
         {"showSubMenu 7"},
         {}},
        {"ConvertStarsToLightBomb",
         [](PowerUpShop& s) {
             // The offer has to be opened first, because a conversion with no open offer buys
             // nothing. The comma runs the two calls in order, which gives showSubMenu before
             // CloseSubMenu.
             s.ShowConvertMenuMenu(toIndex(SubMenuNames::CONVERT_TO_LIGHTBOMB)), s.ConvertStarsToLightBomb();
         },
         -10,
         1,
         0,
         0,
         true,
         {lightbombOffer, "CloseSubMenu"},
         {"RefreshData"}},
        {"ConvertStarsToTornado",
         [](PowerUpShop& s) {
             s.ShowConvertMenuMenu(toIndex(SubMenuNames::CONVERT_TO_TORNADO)), s.ConvertStarsToTornado();
         },
         -10,
         0,
         1,
         0,
         true,
         {tornadoOffer, "CloseSubMenu"},
         {"RefreshData"}},
        {"ConvertStarsToGorilaPower",
         [](PowerUpShop& s) {
             s.ShowConvertMenuMenu(toIndex(SubMenuNames::GORILLA_POWER)), s.ConvertStarsToGorilaPower();
         },
         -10,
         0,
         0,
         1,
         true,
         {gorillaOffer, "CloseSubMenu"},
         {"RefreshData"}},
        {"addStar", [](PowerUpShop& s) { s.addStar(); }, 1, 0, 0, 0, true, {"RefreshData"}, {}},
        {"BuyStars does nothing", [](PowerUpShop& s) { s.BuyStars(); }, 0, 0, 0, 0, true, {}, {}},
    };
    // The counter follows the balance only in the conversion rows, where 50 - 10 makes its target
    // 40. The 300 bought and the 1 from addStar raise the balance but leave the target at 50.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetRecord(50);
        row.act(*shop);
        EXPECT_EQ(record().TotalCoin, 50 + row.coins);
        EXPECT_EQ(record().totalLightBombCount, row.lightBombs);
        EXPECT_EQ(record().totalTornadoCount, row.tornadoes);
        EXPECT_EQ(record().totalGorillaAttack, row.gorillas);
        PlayerDataSerializeable onDisk = savedRecord();
        // The reset left file and record equal, so the three Ad grants, which do not save, are the
        // rows where they differ. BuyStars matches because it changes nothing.
        EXPECT_EQ(onDisk == record(), row.onDisk);
        EXPECT_EQ(hub->calls, row.atOnce);
        // Conversions roll the coin counter down with the balance.
        EXPECT_EQ(counter->desiredNumber, row.coins == -10 ? 40.0f : 50.0f);
        // This stops at 0.45 s and the next step at 0.55 s, on either side of the half-second
        // delay: first nothing new may have arrived, then the delayed calls must have.
        advance(0.45);
        EXPECT_EQ(hub->calls, row.atOnce);
        advance(0.1);
        Calls later = row.atOnce;
        later.insert(later.end(), row.afterHalfASecond.begin(), row.afterHalfASecond.end());
        EXPECT_EQ(hub->calls, later);
    }
}

TEST_F(ShopTest, TwoTornadoPurchasesGiveTwentyAndCongratulateTwice) {
    resetRecord(50);
    shop->OnTornadoBuySuccess();
    shop->OnTornadoBuySuccess();
    EXPECT_EQ(record().totalTornadoCount, 20);
    EXPECT_EQ(hub->count("showSubMenu 4"), 2u);
}

TEST_F(ShopTest, AnOfferOpensFromTenAndBuysOnePowerUpPerOpening) {
    // A balance that would pay for three: the opening, not the balance, refuses the second press.
    resetRecord(30);
    shop->ShowConvertMenuMenu(toIndex(SubMenuNames::CONVERT_TO_TORNADO));
    EXPECT_EQ(hub->calls, (Calls{"showSubMenu 8"}));
    shop->ConvertStarsToTornado();
    shop->ConvertStarsToTornado();  // a second press of the same opening
    EXPECT_EQ(record().TotalCoin, 20);
    EXPECT_EQ(record().totalTornadoCount, 1);
    // The target is 30 - 10 = 20, so the refused second press did not move the counter either.
    EXPECT_EQ(counter->desiredNumber, 20);
    // At rate 1 the roll takes one second, so after 1.2 s the counter must have come to rest.
    advance(1.2);
    EXPECT_EQ(counter->currentNumber, 20);

    // Ten is enough for one.
    resetRecord(10);
    shop->ShowConvertMenuMenu(toIndex(SubMenuNames::CONVERT_TO_TORNADO));
    shop->ConvertStarsToTornado();
    EXPECT_EQ(record().TotalCoin, 0);
    EXPECT_EQ(record().totalTornadoCount, 1);

    // One coin short of the price of ten. The notice opens in place of the offer, and since no
    // offer is open the conversion below leaves the balance at 9.
    resetRecord(9);
    shop->ShowConvertMenuMenu(toIndex(SubMenuNames::CONVERT_TO_TORNADO));
    EXPECT_EQ(hub->calls, (Calls{"showSubMenu " + std::to_string(toIndex(SubMenuNames::NOT_ENOUGH_STARS))}));
    EXPECT_FALSE(shop->offerOpen());
    shop->ConvertStarsToTornado();
    EXPECT_EQ(record().TotalCoin, 9);
    EXPECT_EQ(record().totalTornadoCount, 0);
}

TEST_F(ShopTest, TheCounterTargetNeverGoesBelowZero) {
    resetRecord(50);
    // Set apart from the balance of 50 on purpose, to show that RefreshStars works from the
    // counter's own number: 5 - 20 would be -15 and is held at 0.
    counter->SetDefault(5);
    shop->RefreshStars(-20);
    EXPECT_EQ(counter->desiredNumber, 0);
    EXPECT_EQ(record().TotalCoin, 50);  // the balance is not touched
    shop->RefreshStars(7);
    // Counted from the floored 0, not from -15, so the lost part of the earlier step is not owed.
    EXPECT_EQ(counter->desiredNumber, 7);
}

TEST_F(ShopTest, ARewardedGrantIsLostWhenNothingSavesBeforeQuitting) {
    resetRecord(50);
    shop->AdTornado();
    EXPECT_EQ(record().totalTornadoCount, 1);
    EXPECT_EQ(savedRecord().totalTornadoCount, 0);  // what the next start loads
    // addStar writes the whole record, not just the coins, so the tornado granted earlier reaches
    // the file with it.
    shop->addStar();                                // any later save takes it along
    EXPECT_EQ(savedRecord().totalTornadoCount, 1);
}

TEST_F(ShopTest, APurchaseWhoseSaveFailsKeepsTheChangeButOpensNoPopup) {
    resetRecord(50);
    // A directory cannot be made beneath a plain file, so the save fails whatever rights the test
    // runs with. The file lies inside the save directory and is removed along with it.
    std::string blocker = (saveDirectory / "blocker").string();
    std::ofstream(blocker) << "a file where the data directory should be";
    engine::overrideDataDirectory(blocker + "/data");
    engine::LogCapture log;
    shop->OnLightBombBuySuccess();
    // The ten bombs stay in memory after the failed save. With no hub call at all, the player is
    // not congratulated on something the file does not hold.
    EXPECT_EQ(record().totalLightBombCount, 10);
    EXPECT_TRUE(hub->calls.empty());
}

TEST_F(ShopTest, TheTestGrantAnswersOnlyInADeveloperBuildAndPastItsThreshold) {
    resetRecord(50);
    engine::LogCapture log;
    shop->OnTestBuildUnlockClick();
    EXPECT_EQ(record().totalTornadoCount, 0);
    // The tap is not even counted: the first one after developerBuild is set logs Click 1.
    EXPECT_FALSE(log.contains(" Click 1"));

    shop->developerBuild = true;
    shop->testGrantTapThreshold = 3;
    // With a threshold of 3 the first three taps grant nothing. The fourth gives 100 of each
    // power-up, and the fifth adds another 100.
    const std::vector<int> tornadoesAfterTap = {0, 0, 0, 100, 200};
    for (size_t tap = 0; tap < tornadoesAfterTap.size(); ++tap) {
        shop->OnTestBuildUnlockClick();
        EXPECT_TRUE(log.contains(" Click " + std::to_string(tap + 1)));
        EXPECT_EQ(record().totalTornadoCount, tornadoesAfterTap[tap]) << "tap " << tap + 1;
        EXPECT_EQ(record().totalLightBombCount, tornadoesAfterTap[tap]);
        EXPECT_EQ(record().totalGorillaAttack, tornadoesAfterTap[tap]);
    }
    EXPECT_EQ(savedRecord().totalGorillaAttack, 200);
    // One refresh for each of the two taps that granted something, and none for the three before
    // them.
    EXPECT_EQ(hub->count("RefreshData"), 2u);
}

TEST_F(ShopTest, TheTestGrantAndTheOtherDeveloperControlsAreShownOnlyInADeveloperBuild) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer build" : "player build");
        engine::GameObject* button = nullptr;
        engine::GameObject* coins = nullptr;
        {
            engine::World::Construction batch(world);
            button = &object("TestGrant");
            coins = &object("DeveloperCoins");
            // A second shop, because the fixture's own has already come to life. This one gets its
            // build flag and controls inside the batch, before they are used to show or hide
            // anything.
            auto& other = object("PowerUps").addComponent<PowerUpShop>();
            other.developerBuild = developer;
            other.testGrantButton = button;
            other.developerControls = {coins};
        }
        EXPECT_EQ(button->activeSelf(), developer);
        EXPECT_EQ(coins->activeSelf(), developer);
    }
}

TEST_F(ShopTest, TheStoreShowsRemovedAdvertsAsBoughtAndItsPacksGrantNothing) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "adverts removed" : "adverts on");
        resetRecord(50);
        record().isRemoveAds = removed;
        engine::GameObject* popup;
        engine::Button* removeAds;
        engine::GameObject* badge;
        engine::Label *adsPrice, *notice;
        Store* storeMenu;
        {
            engine::World::Construction batch(world);
            popup = &object("Store");
            // Kept inactive while it is built, so the store first wakes at setActive(true) below,
            // with its fields set and the record's advert flag in place.
            popup->setActive(false);
            storeMenu = &popup->addComponent<Store>();
            removeAds = &object("RemoveAds", popup).addComponent<engine::Button>();
            // Creation order matters: the badge becomes the button's first child and the tick its
            // second. The check on children()[1] below relies on this to see that the tick stays
            // on while the badge is hidden.
            badge = &object("Badge", &removeAds->gameObject());
            object("Tick", &removeAds->gameObject());
            adsPrice = &label("AdsPrice", popup);
            notice = &label("Notice", popup);
            storeMenu->removeAdsButton = removeAds;
            storeMenu->packAdsPrice = adsPrice;
            storeMenu->purchaseNotice = notice;
        }
        popup->setActive(true);
        // The first pass leaves its store in the same world, so the second pass also shows that
        // the newly opened one takes over as the instance.
        EXPECT_EQ(Store::instance.get(), storeMenu);
        EXPECT_EQ(removeAds->interactable, !removed);
        EXPECT_EQ(badge->activeSelf(), !removed);
        EXPECT_TRUE(removeAds->transform().children()[1]->gameObject().activeSelf());
        EXPECT_EQ(adsPrice->enabled(), !removed);

        // Pressing a pack only writes the notice, so the balance is still the 50 set at the top of
        // the loop.
        storeMenu->OnPackPressed();
        EXPECT_EQ(notice->text, Store::kNoPurchaseChannel);
        EXPECT_EQ(record().TotalCoin, 50);
    }
}

}  // namespace
}  // namespace game::test
