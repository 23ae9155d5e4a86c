/*
 * Checks the tutorial stop: a player in the wrong form freezes the game and is shown which button
 * to tap, and changing to that form lets it run on. The trigger and the hub share the button,
 * panel and labels, so the fixture wires them together before a trigger is made. What a trigger
 * does also depends on the level stored in the player data, with 15 and 16 on either side of the
 * limit.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/race/tutorial_trigger.h"
#include "game/shared/shown.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

// Builds a hub with all eight player forms, of which only the car is active, and one button for
// the boat.
class Tutorial : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        // Added in form order, since Transformation and the lookups here take a position in this
        // list.
        for (int value = 1; value <= 8; ++value) {
            auto& form = racer<PlayerController>(static_cast<VT>(value), false);
            hub->Playerlist.emplace_back(&form.gameObject());
        }
        car = hub->Playerlist[*formIndex(VT::Car)]->getComponent<PlayerController>();
        car->gameObject().setActive(true);
        MConstants::CurrentSelectedPlayer = car;
        engine::GameObject& buttonObject = world.createObject("boat button");
        // The button, its animator and its pointer child all start off, so a test that finds the
        // button or pointer on knows the trigger did it.
        buttonObject.setActive(false);
        boatButton = &buttonObject.addComponent<engine::Button>();
        buttonObject.addComponent<engine::Animator>().setEnabled(false);
        world.createObject("pointer", &buttonObject).setActive(false);
        formButtons->gameplaybtn = {boatButton};
        hub->TutorialPanel = &world.createObject("panel");
        hub->TutorialPanel->setActive(false);
        hub->Tutorial = &world.createObject("tutorial").addComponent<engine::Label>();
        hub->Hint = &world.createObject("hint").addComponent<engine::Label>();
    }
    TutorialTrigger& trigger(int shownLevel) {
        // Stored before the trigger exists, so that its first frame already sees the level being
        // tested.
        store->playerData->UnlimitedLevel = shownLevel;
        engine::GameObject& object = world.createObject("tutorial trigger");
        object.addComponent<engine::BoxCollider>().setTrigger(true);
        auto& t = object.addComponent<TutorialTrigger>();
        t.TutorialBtn = boatButton;
        t.vehicleType = VT::Boat;
        t.tutorial = "Tap the boat";
        t.Hint = "Water ahead";
        world.runFrame();
        return t;
    }
    PlayerController* car = nullptr;
    engine::Button* boatButton = nullptr;
};

TEST_F(Tutorial, StopsAWrongFormPlayerUntilTheHighlightedButtonIsTapped) {
    TutorialTrigger& t = trigger(15);
    // A trigger past the limit is gone after about half a second, so one second shows that this
    // one stays.
    world.runSeconds(1);
    ASSERT_TRUE(t.gameObject().activeSelf()) << "armed up to level 15";
    t.onTriggerEnter(colliderOf(*car));
    EXPECT_FLOAT_EQ(world.time().timeScale(), 0);
    EXPECT_TRUE(boatButton->gameObject().activeSelf());
    EXPECT_TRUE(boatButton->interactable);
    EXPECT_TRUE(firstChild(boatButton->gameObject())->activeSelf());
    EXPECT_TRUE(hub->TutorialPanel->activeSelf());
    EXPECT_EQ(hub->Tutorial->text, "Tap the boat");
    EXPECT_EQ(hub->Hint->text, "Water ahead");
    EXPECT_FALSE(t.gameObject().getComponent<engine::BoxCollider>()->enabled());
    // Stands in for the tap. The change of form also has to undo the stop: time runs again, the
    // panel and pointer go off and the text is cleared.
    hub->Transformation(*formIndex(VT::Boat));
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_FALSE(hub->TutorialPanel->activeSelf());
    EXPECT_EQ(hub->Tutorial->text, "");
    EXPECT_FALSE(firstChild(boatButton->gameObject())->activeSelf());
    EXPECT_EQ(MConstants::CurrentSelectedPlayer->VehicleType, VT::Boat);
}

TEST_F(Tutorial, PlayerAlreadyInTheFormPassesAndLevel16OnlyShowsTheButton) {
    TutorialTrigger& armed = trigger(15);
    // Only the field is changed and the car object stays selected, which is enough because the
    // trigger compares forms.
    car->VehicleType = VT::Boat;
    armed.onTriggerEnter(colliderOf(*car));
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1);
    EXPECT_TRUE(armed.gameObject().getComponent<engine::BoxCollider>()->enabled());

    TutorialTrigger& late = trigger(16);
    // The checks at 0.4 and 0.6 seconds show that the trigger stays for a while before switching
    // itself off, leaving the button on.
    world.runSeconds(0.4);
    EXPECT_TRUE(late.gameObject().activeSelf());
    world.runSeconds(0.2);
    EXPECT_FALSE(late.gameObject().activeSelf());
    EXPECT_TRUE(boatButton->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
