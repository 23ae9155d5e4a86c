/*
 * Puts breakable obstacles, fire hurdles and a trap into a race world and checks how racers affect
 * them and are affected. Most tests hand a racer's collider straight to the contact handler, which
 * isolates the rule from the movement; one lets moving rivals meet the obstacle through the
 * physics system. The obstacle must have run its first frame before a contact, because that is
 * when it gathers its pieces. From then on the tests follow the pieces through time: fixed, blown
 * up, turned to debris and switched off.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/race/breakable_object.h"
#include "game/race/hazard_tally.h"
#include "game/race/rigitbodytest.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

class Obstacles : public RaceWorld {
protected:
    // An obstacle at z = 50 with a trigger box and `pieces` loose blocks standing on nothing
    // (gravity would pull a free piece down at once).
    BreakableObject& obstacle(std::vector<VT> forms, int pieces, bool fire = false) {
        engine::GameObject& root = world.createObject("obstacle");
        // Kept inactive while the collider, forms and pieces are added, so the first active frame
        // sees the finished obstacle.
        root.setActive(false);
        root.transform().setPosition({0, 0, 50});
        root.addComponent<engine::BoxCollider>().setTrigger(true);
        auto& breakable = root.addComponent<BreakableObject>();
        breakable.Objectype = std::move(forms);
        breakable.IsFirehardles = fire;
        for (int i = 0; i < pieces; ++i) {
            engine::GameObject& piece = world.createObject("piece", &root);
            // Three pieces stand at x = -1, 0 and 1, one unit above the obstacle's origin.
            piece.transform().setLocalPosition({static_cast<float>(i) - 1, 1, 0});
            piece.addComponent<engine::Rigidbody>();
            piece.addComponent<engine::BoxCollider>();
        }
        root.setActive(true);
        world.runFrame();  // its first frame gathers the pieces and fixes them
        return breakable;
    }
    // A rival driving along +z at 10 units a second from z = 44, level with the pieces.
    AiController& drive(VT form) {
        auto& rival = racer<AiController>(form, false);
        rival.transform().setPosition({0, 1, 44});
        // There is no ground here, so with gravity on the rival would drop below the pieces before
        // reaching them.
        rival.gameObject().addComponent<engine::Rigidbody>().setUseGravity(false);
        rival.gameObject().setActive(true);
        world.runFrame();  // its first frame sets its catalogue speed
        // Set after the frame above, which would overwrite it. A speed of 500 moves the rival 10
        // units a second.
        rival.speed = 500;
        rival.Ismove = true;
        rival.Falldawn = false;
        return rival;
    }
    static engine::BoxCollider& trigger(BreakableObject& o) {
        return *o.gameObject().getComponent<engine::BoxCollider>();
    }

    // Built after the inherited world it works on, and destroyed before the base fixture.
    engine::PhysicsSystem physics{world};
};

TEST_F(Obstacles, OnlyARacerInAListedFormBreaksTheObstacleAndOnlyOnce) {
    struct Case {
        const char* what;
        bool player;
        VT form;
        bool breaks;
    };
    const Case cases[] = {
        {"player tank", true, VT::Tank, true},
        {"player car", true, VT::Car, false},
        {"rival tank", false, VT::Tank, true},
        {"rival police van", false, VT::Policevan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BreakableObject& o = obstacle({VT::Tank}, 3);
        ASSERT_EQ(o.Rb_objects.size(), 3u);
        // The cast gives both branches of the conditional a common type; the rival's reference
        // then converts to the same base.
        engine::Component& racerComponent =
            c.player ? static_cast<engine::Component&>(racer<PlayerController>(c.form)) : racer<AiController>(c.form);
        // The totals run on across cases, so the count is taken as a difference from this
        // snapshot.
        const HazardTally before = HazardTally::totals();
        o.onTriggerEnter(colliderOf(racerComponent));
        EXPECT_EQ(o.broken(), c.breaks);
        // An obstacle that breaks switches its trigger off, while a refused form leaves it on for
        // the next racer.
        EXPECT_EQ(trigger(o).enabled(), !c.breaks);
        for (auto& piece : o.Rb_objects) EXPECT_EQ(piece->isKinematic(), !c.breaks);
        if (!c.breaks) continue;
        // A second racer in a listed form arriving in the same step finds the obstacle broken.
        o.onTriggerEnter(colliderOf(racer<AiController>(VT::Tank)));
        // Two racers entered, but the break is counted once.
        EXPECT_EQ(HazardTally::totals().since(before).obstaclesBroken, 1);
        // Half a second is long enough for the blast to lift the pieces from y = 1 and short of
        // the one second at which they become debris.
        world.runSeconds(0.5);
        for (auto& piece : o.Rb_objects) {
            EXPECT_FLOAT_EQ(piece->angularDrag(), 0);
            EXPECT_GT(piece->transform().position().y, 2.5f) << "blown up and away";
            EXPECT_LT(piece->transform().position().y, 6) << "one blast, not two";
        }
    }
}

TEST_F(Obstacles, AWrongFormLeavesThePiecesFixedAndTheTriggerOn) {
    BreakableObject& o = obstacle({VT::Tank, VT::Policevan}, 2);
    for (VT form : {VT::Car, VT::Bike, VT::Firebrigade}) o.onTriggerEnter(colliderOf(racer<PlayerController>(form)));
    // Nothing supports the pieces, so staying at y = 1 for a whole second shows that they are
    // still fixed.
    world.runSeconds(1);
    EXPECT_TRUE(trigger(o).enabled());
    EXPECT_FALSE(o.broken());
    for (auto& piece : o.Rb_objects) {
        EXPECT_TRUE(piece->isKinematic());
        EXPECT_NEAR(piece->transform().position().y, 1, 1e-4f);
    }
    // Nothing to break: an obstacle without pieces ignores even a listed form.
    BreakableObject& empty = obstacle({VT::Tank}, 0);
    empty.onTriggerEnter(colliderOf(racer<PlayerController>(VT::Tank)));
    EXPECT_TRUE(trigger(empty).enabled());
    EXPECT_FALSE(empty.broken());
}

TEST_F(Obstacles, FixedPiecesCostNoSimulationYetBlockAWrongFormAndFlyOnceBroken) {
    BreakableObject& o = obstacle({VT::Tank}, 3);
    // Like the level's obstacles, the trigger reaches two units before the pieces.
    trigger(o).setCenter({0, 1, -2});
    trigger(o).setSize({4, 2, 4});
    EXPECT_EQ(physics.bodyCount(), 0u) << "fixed pieces stay out of the simulation";

    AiController& car = drive(VT::Car);
    // Two unhindered seconds would carry the car 20 units, to about z = 64. Ending between 48 and
    // 49.1 means it reached the pieces and was stopped there.
    world.runSeconds(2);
    EXPECT_FALSE(o.broken());
    EXPECT_GT(car.transform().position().z, 48);
    EXPECT_LT(car.transform().position().z, 49.1f) << "held up by the fixed pieces";
    for (auto& piece : o.Rb_objects) EXPECT_NEAR(piece->transform().position().z, 50, 1e-4f);
    // Taken away so that it neither stands in the tank's path nor adds to the body count below.
    car.gameObject().setActive(false);

    drive(VT::Tank);
    // At 10 units a second the tank covers up to 5 units, enough to get from z = 44 past the
    // trigger's near edge at 46.
    world.runSeconds(0.5);
    ASSERT_TRUE(o.broken()) << "the tank met the trigger through the physics";
    EXPECT_EQ(physics.bodyCount(), 4u) << "the tank and the three pieces";
    for (auto& piece : o.Rb_objects) EXPECT_GT(piece->transform().position().y, 2) << "blown up";
}

// The waits add up to 0.95, 1.05, 3.9 and 4.1 seconds after the break, so the checks lie just
// before and just after both changes. A change to either delay needs these steps adjusted too.
TEST_F(Obstacles, PiecesTurnToDebrisAfterOneSecondAndAreSwitchedOffFourSecondsAfterTheBreak) {
    BreakableObject& o = obstacle({VT::Tank}, 2);
    o.onTriggerEnter(colliderOf(racer<PlayerController>(VT::Tank)));
    // True when no piece is on a different layer, so one piece that lags behind fails the check.
    auto layers = [&](int layer) {
        for (auto& piece : o.Rb_objects)
            if (piece->gameObject().layer() != layer) return false;
        return true;
    };
    auto active = [&] {
        return o.Rb_objects[0]->gameObject().activeSelf() && o.Rb_objects[1]->gameObject().activeSelf();
    };
    world.runSeconds(0.95);
    EXPECT_TRUE(layers(0));
    world.runSeconds(0.1);
    EXPECT_TRUE(layers(kDebrisLayer));
    world.runSeconds(2.85);  // 3.9 s after the break
    EXPECT_TRUE(active());
    world.runSeconds(0.2);
    EXPECT_FALSE(o.Rb_objects[0]->gameObject().activeSelf());
    EXPECT_FALSE(o.Rb_objects[1]->gameObject().activeSelf());
    EXPECT_TRUE(o.gameObject().activeSelf()) << "the obstacle's own object stays";
}

TEST_F(Obstacles, BrokenPiecesSettleOnTheTrackAndSleepBeforeTheyAreSwitchedOff) {
    // The track under the obstacle: a static slab whose top is at y = 0.
    engine::GameObject& track = world.createObject("track");
    // The slab is one unit thick, so its centre lies half a unit below the surface.
    track.transform().setPosition({0, -0.5f, 50});
    track.addComponent<engine::BoxCollider>().setSize({40, 1, 200});
    BreakableObject& o = obstacle({VT::Tank}, 3);
    o.onTriggerEnter(colliderOf(racer<PlayerController>(VT::Tank)));
    // Just past the one-second mark, when the pieces have become debris and taken on the higher
    // drag that helps them come to rest.
    world.runSeconds(1.05);
    for (auto& piece : o.Rb_objects) {
        EXPECT_FLOAT_EQ(piece->drag(), kDebrisDrag);
        EXPECT_FLOAT_EQ(piece->angularDrag(), kDebrisDrag);
    }
    world.runSeconds(2.85);  // 3.9 s after the break, just before they are switched off
    for (auto& piece : o.Rb_objects) {
        // A piece that was already switched off would make the checks below meaningless, so the
        // test stops here.
        ASSERT_TRUE(piece->gameObject().activeSelf());
        EXPECT_TRUE(piece->isSleeping()) << "at rest, not sliding on";
        EXPECT_LT(piece->transform().position().y, 1.5f) << "lying on the track";
        EXPECT_GT(piece->transform().position().y, 0) << "not fallen through it";
    }
}

// A listed form puts the fire out and keeps its speed. For other forms the hurdle burns on: 250
// drops to 150, while 200 stays as it is, so slow racers are not held back further.
TEST_F(Obstacles, FireHurdlesArePutOutByListedFormsAndSlowOtherFastRacers) {
    struct Case {
        const char* what;
        bool player;
        VT form;
        float speed;
        float after;
        bool burning;
    };
    const Case cases[] = {
        {"fire engine puts it out and keeps its speed", true, VT::Firebrigade, 300, 300, false},
        {"car at 250 drops by 100", true, VT::Car, 250, 150, true},
        {"car at 200 keeps 200", true, VT::Car, 200, 200, true},
        {"rival car at 250 drops by 100", false, VT::Car, 250, 150, true},
        {"rival fire engine puts it out", false, VT::Firebrigade, 600, 600, false},
    };
    // Pieces must not change the fire rule, so the same table runs without them and then with two.
    for (bool withPieces : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withPieces ? ", with pieces" : ", no pieces"));
            BreakableObject& hurdle = obstacle({VT::Firebrigade}, withPieces ? 2 : 0, true);
            const HazardTally before = HazardTally::totals();
            // Player and rival keep their speed in separate classes. The pointer lets one check
            // read the value after the contact, whichever racer was made.
            float* speed = nullptr;
            engine::Component* racerComponent = nullptr;
            if (c.player) {
                auto& p = racer<PlayerController>(c.form);
                speed = &p.speed;
                racerComponent = &p;
            } else {
                auto& r = racer<AiController>(c.form);
                speed = &r.speed;
                racerComponent = &r;
            }
            *speed = c.speed;
            hurdle.onTriggerEnter(colliderOf(*racerComponent));
            EXPECT_FLOAT_EQ(*speed, c.after);
            EXPECT_EQ(hurdle.gameObject().activeSelf(), c.burning);
            // The tally counts the player's contact whether the fire went out or not, and leaves
            // rivals out.
            EXPECT_EQ(HazardTally::totals().since(before).fireHurdlesPassed, c.player ? 1 : 0);
            // A put-out hurdle with pieces still breaks them, though its object is off.
            EXPECT_EQ(hurdle.broken(), withPieces && !c.burning);
        }
}

TEST_F(Obstacles, TheTrapStopsThePlayerWhileTheRivalsDriveOn) {
    engine::GameObject& trap = world.createObject("trap");
    trap.addComponent<engine::BoxCollider>();
    auto& pit = trap.addComponent<rigitbodytest>();
    auto& player = racer<PlayerController>(VT::Car);
    auto& body = player.gameObject().addComponent<engine::Rigidbody>();
    // Gives the trap a constraint to remove, so the later check for None can fail if the trap
    // leaves constraints alone.
    body.setConstraints(engine::RigidbodyConstraints::FreezeRotationX);
    auto& rival = racer<AiController>(VT::Car, false);
    rival.gameObject().addComponent<engine::Rigidbody>().setUseGravity(false);
    rival.gameObject().setActive(true);
    world.runFrame();   // its first frame sets its catalogue speed
    rival.speed = 500;  // 10 units a second
    rival.Ismove = true;
    rival.Falldawn = false;

    // The rival goes first with the same kind of contact, showing that the trap tells racers apart
    // and does not react to whatever touches it.
    pit.onCollisionEnter(contactWith(rival.gameObject()));
    EXPECT_TRUE(rival.enabled()) << "the trap holds only the player";
    pit.onCollisionEnter(contactWith(player.gameObject()));
    EXPECT_FALSE(player.enabled());
    EXPECT_FLOAT_EQ(body.mass(), 10000);
    EXPECT_EQ(body.constraints(), engine::RigidbodyConstraints::None);
    // No frame has run since the contact, so this velocity comes from the trap itself and not from
    // gravity.
    EXPECT_LT(body.velocity().y, 0);
    EXPECT_GT(body.velocity().y, -1) << "a slow downward drift";

    const float rivalZ = rival.transform().position().z;
    // The rival could cover about 10 units in this second; more than 1 is enough to show that it
    // was not stopped.
    world.runSeconds(1);
    EXPECT_GT(rival.transform().position().z, rivalZ + 1) << "the race goes on";
    // Being caught in the trap must not count as a win for the player.
    EXPECT_FALSE(MConstants::isPlayerWin);
}

}  // namespace
}  // namespace game::testing
