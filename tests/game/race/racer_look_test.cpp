/*
 * Checks what a racer shows and sounds like: its paint, the pop and burst on a change of form, the
 * dust, splash and engine pitch of a wrong form, and a rival's hum. The paint test builds a bare
 * world, and the others use the race world's fixture. Contacts are handed to the components by
 * direct calls, and a frame is then run so that they act on them. Several checks come straight
 * after switching an object on or off, with no frame between, because the effect must be
 * immediate.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/puff_cloud.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/race/ai_controller.h"
#include "game/race/form_feedback.h"
#include "game/race/hum_by_distance.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/racer_livery.h"
#include "game/race/vehicle_area_manger.h"
#include "tests/game/race/race_fixture.h"

namespace game {
namespace {

// Builds a drawable part. A null parent leaves it outside any racer, and parts given the same
// pointer share one material, which is what the livery is asked to paint.
engine::MeshRenderer& part(engine::World& world, engine::GameObject* parent, const char* name,
                           const engine::MaterialPtr& material) {
    engine::GameObject& object = world.createObject(name);
    if (parent) object.transform().setParent(&parent->transform());
    auto& renderer = object.addComponent<engine::MeshRenderer>();
    renderer.sharedMaterial = material;
    return renderer;
}

TEST(RacerLivery, PaintsOnlyTheBodyPartsOfItsOwnRacerSwitchedOffOnesIncluded) {
    engine::World world;
    auto body = std::make_shared<engine::Material>();
    body->setColor({1, 1, 1, 1});
    body->setMainTexture(engine::TextureKind::Stripes);
    auto glass = std::make_shared<engine::Material>();
    glass->setColor({0.6f, 0.9f, 1, 1});

    engine::GameObject& racer = world.createObject("racer");
    // The racer stays off until its parts exist and the livery has its paint and material, because
    // painting happens on waking.
    racer.setActive(false);
    engine::MeshRenderer& hull = part(world, &racer, "hull", body);
    engine::MeshRenderer& window = part(world, &racer, "window", glass);
    // Hung under the hull and not directly under the racer, so the search for parts has to go
    // deeper than one level.
    engine::MeshRenderer& spare = part(world, &hull.gameObject(), "spare", body);
    spare.gameObject().setActive(false);
    // Shares the body material but has no parent, so it shows whether paint leaks to another
    // racer.
    engine::MeshRenderer& other = part(world, nullptr, "another racer", body);
    auto& livery = racer.addComponent<RacerLivery>();
    livery.paint = {0.1f, 0.3f, 0.8f, 1};
    livery.paintedMaterial = body;

    racer.setActive(true);
    EXPECT_EQ(hull.color(), livery.paint);
    EXPECT_EQ(spare.color(), livery.paint) << "a part switched off at waking is painted too";
    EXPECT_EQ(hull.drawnMaterial()->mainTexture(), engine::TextureKind::Stripes) << "the paint keeps the pattern";
    EXPECT_EQ(window.color(), glass->color());
    // Glass is not the painted material, so the window must go on drawing with the shared one and
    // get no copy.
    EXPECT_FALSE(window.hasOwnMaterial());
    EXPECT_EQ(body->color(), engine::Color(1, 1, 1, 1)) << "the shared body material is left alone";
    EXPECT_EQ(other.color(), engine::Color(1, 1, 1, 1));

    livery.paint = {0.9f, 0.2f, 0.2f, 1};
    // The parts already carry the first paint, so this shows that a second coat replaces it with
    // the field's new value.
    livery.Repaint();
    EXPECT_EQ(hull.color(), livery.paint);
}

class FormLooks : public testing::RaceWorld {
protected:
    engine::GameObject& child(engine::GameObject& parent, const char* name, bool active = true) {
        engine::GameObject& object = world.createObject(name);
        object.transform().setParent(&parent.transform());
        object.setActive(active);
        return object;
    }
    // A burst of two puffs that lasts `lifetime`, switched off until a form change plays it.
    engine::GameObject& burst(engine::GameObject& parent, float lifetime) {
        engine::GameObject& cloud = child(parent, "burst");
        for (const char* name : {"left", "right"}) {
            engine::GameObject& puff = child(cloud, name);
            // The first letter of the name picks the side, putting the puffs at x = -1 and x = 1.
            puff.transform().setLocalPosition({name[0] == 'l' ? -1.0f : 1.0f, 0, 0});
            puff.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        }
        auto& puffs = cloud.addComponent<engine::PuffCloud>();
        puffs.loop = false;
        puffs.lifetime = lifetime;
        cloud.setActive(false);
        return cloud;
    }
    // The player's car with a body, a change-of-form burst, dust, splash and an engine sound.
    FormFeedback& feedbackOn(PlayerController& car) {
        engine::GameObject& object = car.gameObject();
        // Switched off while the parts are attached and on again at the end, so the feedback finds
        // its fields filled when it is enabled. That last switch also starts the pop and the
        // burst.
        object.setActive(false);
        auto& feedback = object.addComponent<FormFeedback>();
        feedback.popped = &child(object, "body");
        // A designed size other than 1 shows that the pop scales from the body's own size and
        // settles back to it.
        feedback.popped->transform().setLocalScale({2, 2, 2});
        feedback.changePuff = &burst(object, 0.3f);
        feedback.dust = &child(object, "dust", false);
        feedback.splash = &child(object, "splash", false);
        feedback.engineSound = &object.addComponent<engine::AudioSource>();
        object.setActive(true);
        return feedback;
    }
    // The section needs no collider, because tests pass it to onCollisionEnter themselves.
    engine::GameObject& sectionFor(std::initializer_list<VehicleType> forms, bool snow = false) {
        engine::GameObject& object = world.createObject("section");
        auto& section = object.addComponent<VehicleArea_Manger>();
        section.AreaType = VehicleTypeList(forms);
        section.isSnowTrack = snow;
        return object;
    }
};

TEST_F(FormLooks, ASwitchedOnFormPopsIntoShapeBehindAShortBurst) {
    auto& car = racer<PlayerController>(VehicleType::Car);
    FormFeedback& feedback = feedbackOn(car);
    engine::Transform& body = feedback.popped->transform();
    // No frame has run since the feedback was switched on, so the small starting size must be set
    // at that moment.
    EXPECT_NEAR(body.localScale().x, 2 * feedback.popFrom, 1e-4) << "starts small";
    EXPECT_TRUE(feedback.changePuff->activeSelf());
    float largest = 0;
    // The largest size is kept along the way because the final size alone cannot show an
    // overshoot. The bar of 2.05 is 2.5% above the designed 2.
    for (float t = 0; t < feedback.popSeconds + 0.1f; t += 1 / 60.0f) {
        world.runFrame();
        largest = std::max(largest, body.localScale().x);
    }
    EXPECT_GT(largest, 2.05f) << "overshoots its size";
    EXPECT_FLOAT_EQ(body.localScale().x, 2) << "settles at its designed size";
    // Twenty more frames are a third of a second at sixty a second, which is longer than the
    // burst's 0.3 s.
    world.runFrames(20);
    EXPECT_FALSE(feedback.changePuff->activeSelf()) << "the burst is gone after its lifetime";

    // Switched off mid-pop, the body keeps its designed size for the next time.
    car.gameObject().setActive(false);
    // Starts a fresh pop and cuts it off one frame in. The body is then still between sizes, so
    // reading exactly 2 means that switching off restores it.
    car.gameObject().setActive(true);
    world.runFrame();
    car.gameObject().setActive(false);
    EXPECT_FLOAT_EQ(body.localScale().x, 2);
}

TEST_F(FormLooks, AWrongFormKicksUpSprayOnWaterAndSnowAndDustElsewhereWithALowEngine) {
    struct Case {
        const char* name;
        std::initializer_list<VehicleType> sectionForms;
        bool snow;
        bool moving;
        bool dust, splash;
    };
    // The effects need both a wrong form and a moving racer: the road row fails the first and the
    // waiting row the second. Among the wrong forms, water and snow give splash and the bike track
    // gives dust.
    const Case cases[] = {
        {"car on water", {VehicleType::Boat}, false, true, false, true},
        {"car on snow", {VehicleType::Snowblower}, true, true, false, true},
        {"car on a bike track", {VehicleType::Bike}, false, true, true, false},
        {"car on its road", {VehicleType::Car}, false, true, false, false},
        {"car waiting at the start on water", {VehicleType::Boat}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& car = racer<PlayerController>(VehicleType::Car);
        FormFeedback& feedback = feedbackOn(car);
        engine::GameObject& section = sectionFor(c.sectionForms, c.snow);
        // Both components are told of the contact, the controller to judge whether its form fits
        // and the feedback to know what kind of ground it is on.
        car.onCollisionEnter(contactWith(section));
        feedback.onCollisionEnter(contactWith(section));
        car.Ismove = c.moving;
        world.runFrame();
        EXPECT_EQ(feedback.dust->activeSelf(), c.dust);
        EXPECT_EQ(feedback.splash->activeSelf(), c.splash);
        // The condition is the whole of dust or splash, so either effect lowers the engine to the
        // wrong-form pitch and neither leaves it at 1.
        EXPECT_FLOAT_EQ(feedback.engineSound->pitch, c.dust || c.splash ? feedback.wrongFormPitch : 1.0f);
        // Changing away ends it all.
        car.gameObject().setActive(false);
        // No frame runs after the car is switched off, so the switching off itself has to clear
        // the effects and the pitch.
        EXPECT_FALSE(feedback.dust->activeSelf());
        EXPECT_FALSE(feedback.splash->activeSelf());
        EXPECT_FLOAT_EQ(feedback.engineSound->pitch, 1.0f);
    }
}

TEST_F(FormLooks, TheFeedbackFollowsTheControllerTheObjectHasNow) {
    auto& car = racer<PlayerController>(VehicleType::Car);
    FormFeedback& feedback = feedbackOn(car);
    engine::GameObject& water = sectionFor({VehicleType::Boat});
    car.onCollisionEnter(contactWith(water));
    feedback.onCollisionEnter(contactWith(water));
    car.Ismove = true;
    world.runFrame();
    ASSERT_TRUE(feedback.splash->activeSelf());

    // The controller goes: nothing drives the object any more, so nothing is in the wrong form.
    world.destroy(car);
    world.runFrame();
    // A second frame before the check, so the effects need not stop on the very frame after the
    // controller is destroyed.
    world.runFrame();
    EXPECT_FALSE(feedback.splash->activeSelf());
    EXPECT_FLOAT_EQ(feedback.engineSound->pitch, 1.0f);

    // A rival's controller put on the same object is followed from the next frame on.
    auto& rival = feedback.gameObject().addComponent<AiController>();
    // Only the rival is told of the water this time. The splash below therefore relies on the
    // feedback still holding the section from its earlier contact.
    rival.onCollisionEnter(contactWith(water));
    rival.Ismove = true;
    world.runFrame();
    // Guards the checks below: if the rival took the water for its own track, a missing splash
    // would say nothing about which controller is followed.
    ASSERT_FALSE(rival.sameTrack());
    EXPECT_TRUE(feedback.splash->activeSelf());
    EXPECT_FLOAT_EQ(feedback.engineSound->pitch, feedback.wrongFormPitch);
}

// A rival's hum: full within 8 units of the player's racer, fading with the square of what is left
// of the way to 80 units, silent beyond; a rival driving away from the player grows faint.
using RivalHum = testing::RaceWorld;
TEST_F(RivalHum, FallsWithItsDistanceFromThePlayer) {
    PlayerController& player = racer<PlayerController>(VehicleType::Car);
    // This pointer is shared by the whole game and refers to an object in this test's world, so it
    // is set back to null before the test ends.
    MConstants::CurrentSelectedPlayer = &player;
    AiController& rival = racer<AiController>(VehicleType::Car);
    auto& sound = rival.gameObject().addComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    auto& hum = rival.gameObject().addComponent<HumByDistance>();
    hum.engineSound = &sound;
    struct Case {
        float distance, volume;
    };
    // At 44 units, (80 - 44) / (80 - 8) = 0.5 of the way is left, its square is 0.25, and 0.25 x
    // 0.2 gives 0.05. The 300 row matters because squaring a negative remainder would make the hum
    // loud again, so the fade must stop at zero.
    const Case cases[] = {{0, 0.2f}, {8, 0.2f}, {44, 0.05f}, {80, 0}, {300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(hum.volumeAt(c.distance), c.volume, 1e-6f);
        // Only z differs from the player's position, so the distance between the two is exactly
        // the case's number.
        rival.transform().setPosition({player.transform().position().x, player.transform().position().y,
                                       player.transform().position().z + c.distance});
        world.runFrame();
        EXPECT_NEAR(sound.volume, c.volume, 1e-6f) << "the source plays at what the distance gives";
    }
    MConstants::CurrentSelectedPlayer = nullptr;
    // The last case left the source at 0, so reading 0.2 now shows that a null player gives the
    // full volume and not the last one worked out.
    world.runFrame();
    EXPECT_NEAR(sound.volume, 0.2f, 1e-6f) << "with no player to hear it, the hum keeps its volume";
}

}  // namespace
}  // namespace game
