/*
 * Checks the roadside shooters with their bullets, then the missiles with their launcher and the
 * timed switch-off. A shooter takes a bullet from the pool, aims its muzzle at a racer and sets
 * its next firing time; the bullet slows what it hits and goes back to the pool after a hit or
 * after its flight time. Number of free bullets and changes of nextFire therefore serve as
 * evidence of shots. Component types must be registered before a template is loaded, and objects
 * are completed while off, since waking starts their pools and timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/input_state.h"
#include "engine/render/register_components.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/register_components.h"
#include "game/race/active_aicharacters.h"
#include "game/race/ai_character_controller.h"
#include "game/race/basic_movement.h"
#include "game/race/breakable_object.h"
#include "game/race/fracture_link.h"
#include "game/race/hazard_tally.h"
#include "game/race/homing.h"
#include "game/race/self_deactivator.h"
#include "game/race/trigger_controler.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {

// Stands in for the destruction power-ups' fracturable piece: counts the calls the launcher makes.
class FractureControoler : public engine::Component, public Fracturable {
public:
    // Counts calls instead of breaking anything, so a test can tell one call from none or several.
    int fractured = 0;
    void OnFractureObject() override { ++fractured; }
    static void reflect(engine::TypeBuilder<FractureControoler>& type) {
        type.operation("OnFractureObject", &FractureControoler::OnFractureObject);
    }
};

namespace {

using VT = VehicleType;

// The bullet and missile templates hold bodies, colliders, renderers and the pool's own types.
void registerTemplateTypes() {
    auto& types = engine::TypeRegistry::instance();
    engine::registerPhysicsComponents(types);
    engine::registerRenderComponents(types);
    engine::registerSceneComponents(types);
}

// Adds a physics system, a bullet pool and builders for shooters and their three possible targets.
class Shooters : public RaceWorld {
protected:
    void SetUp() override {
        // The base comes first because it makes the world's store and hub; the types follow, as
        // the template in pool() needs them.
        RaceWorld::SetUp();
        registerTemplateTypes();
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());  // bullets meet only racers
        pool("bullets", bulletCount);
    }
    void pool(const char* name, int count) {
        engine::GameObject& object = world.createObject(name);
        // Off until the entry is in place, so the pool wakes with its template and count known.
        object.setActive(false);
        auto& p = object.addComponent<engine::ObjectPool>();
        p.entries.push_back({"", engine::Prefab::loadAsset("templates/hazards/bullet.json"), count});
        object.setActive(true);
        // The latest pool becomes the one that freeBullets() counts.
        bullets = &p;
    }
    // A shooter at z = 40 facing -z: a root body with the capsule trigger, two limbs and a muzzle.
    AiCharacterController& shooter(float minRate, float maxRate, bool player, bool lane1, bool lane2,
                                   engine::GameObject* group = nullptr) {
        engine::GameObject& root = world.createObject("shooter", group);
        root.setActive(false);
        root.transform().setPosition({0, 0, 40});
        // The half turn carries the muzzle's offset with it: local (0, 1.5, 1) ends up at about
        // (0, 1.5, 39), on the racers' side.
        root.transform().setEulerAngles({0, 180, 0});
        root.addComponent<engine::Rigidbody>();
        root.addComponent<engine::CapsuleCollider>().setTrigger(true);
        engine::GameObject& torso = world.createObject("torso", &root);
        torso.transform().setLocalPosition({0, 1.3f, 0});
        auto& torsoBody = torso.addComponent<engine::Rigidbody>();
        torso.addComponent<engine::BoxCollider>();
        engine::GameObject& legs = world.createObject("legs", &root);
        legs.transform().setLocalPosition({0, 0.4f, 0});
        legs.addComponent<engine::Rigidbody>();
        legs.addComponent<engine::BoxCollider>();
        engine::GameObject& muzzle = world.createObject("muzzle", &root);
        muzzle.transform().setLocalPosition({0, 1.5f, 1});
        auto& s = root.addComponent<AiCharacterController>();
        s.Origin = &muzzle;
        // The torso's body takes the push when a racer hits the shooter, which is why later checks
        // read its speed and layer.
        s.HitPoint = &torsoBody;
        s.Minfirerate = minRate;
        s.Maxfirrate = maxRate;
        s.isplayerAi = player;
        s.Islane1Ai = lane1;
        s.isLane2Ai = lane2;
        // Under a group that is switched off the shooter still sleeps after this, until the group
        // itself is switched on.
        root.setActive(true);
        return s;
    }
    // The three racers on their lanes, 30 units before the shooters.
    void racers() {
        // Player at x = 0, first rival at -4.5, second at 4.5: the sideways offset alone tells
        // which one a muzzle points at.
        auto& p = racer<PlayerController>(VT::Car);
        p.transform().setPosition({0, 0.5f, 10});
        MConstants::CurrentSelectedPlayer = &p;
        auto& r1 = racer<AiController>(VT::Car);
        r1.transform().setPosition({-4.5f, 0.5f, 10});
        MConstants::Ai1 = &r1;
        auto& r2 = racer<AiController>(VT::Car);
        r2.transform().setPosition({4.5f, 0.5f, 10});
        MConstants::Ai2 = &r2;
    }
    size_t freeBullets() const { return bullets->freeCount(kBulletTemplate); }

    // Made after the base class's world and destroyed before it, because it works on that world.
    engine::PhysicsSystem physics{world};
    engine::ObjectPool* bullets = nullptr;
    int bulletCount = 40;
};

// Two things are needed for a shot: the group must have been woken, and the shooter must have a
// target flag set. One racer entering wakes all shooters of the group and switches the zone's
// trigger off.
TEST_F(Shooters, TheGroupWakesItsShootersOnceAndAShooterWithoutATargetNeverFires) {
    racers();
    engine::GameObject& zone = world.createObject("zone");
    // Kept off while the shooters are attached, so the group finds both of them when it starts.
    zone.setActive(false);
    zone.addComponent<engine::BoxCollider>().setTrigger(true);
    auto& group = zone.addComponent<ActiveAicharacters>();
    AiCharacterController& idle = shooter(1, 2, false, false, false, &zone);
    AiCharacterController& armed = shooter(1, 2, true, false, false, &zone);
    zone.setActive(true);
    world.runFrame();
    ASSERT_EQ(group.Aishooter.size(), 2u);
    world.runSeconds(2);
    EXPECT_EQ(freeBullets(), 40u) << "asleep until a racer enters the zone";

    group.onTriggerEnter(colliderOf(*MConstants::Ai1));
    EXPECT_TRUE(idle.ishooting && armed.ishooting);
    EXPECT_FALSE(zone.getComponent<engine::BoxCollider>()->enabled());
    // nextFire moves on with each shot, so an unchanged value after 4 s means that none was fired.
    const float idleNext = idle.nextFire;
    world.runSeconds(4);
    EXPECT_FLOAT_EQ(idle.nextFire, idleNext) << "no target: no shot";
    EXPECT_LT(freeBullets(), 40u) << "the armed one fires";
}

// Each shooter draws one interval and keeps it. Changes of nextFire mark the shots, and the time
// between them is compared with that shooter's own interval.
TEST_F(Shooters, EachShooterFiresAtItsOwnSteadyIntervalWithinItsRange) {
    racers();
    std::vector<AiCharacterController*> group;
    for (int i = 0; i < 4; ++i) group.push_back(&shooter(1, 2, true, false, false));
    world.runFrame();
    std::set<float> intervals;
    for (AiCharacterController* s : group) {
        EXPECT_GE(s->interval(), 1);
        EXPECT_LE(s->interval(), 2);
        intervals.insert(s->interval());
        s->ishooting = true;
    }
    EXPECT_GT(intervals.size(), 1u) << "shooters of one group usually differ";

    std::vector<std::vector<double>> shots(group.size());
    // No firing time is negative, so the first frame is recorded as the start of each series.
    std::vector<float> last(group.size(), -1);
    // Nine seconds at 60 frames a second leave room for four shots even at the longest interval of
    // 2 s.
    for (int frame = 0; frame < 60 * 9; ++frame) {
        world.runFrame();
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->nextFire != last[i]) {
                last[i] = group[i]->nextFire;
                shots[i].push_back(world.time().gameTime());
            }
    }
    const double frame = 1.0 / 60;
    for (size_t i = 0; i < group.size(); ++i) {
        ASSERT_GE(shots[i].size(), 4u);
        for (size_t k = 1; k < shots[i].size(); ++k) {
            const double gap = shots[i][k] - shots[i][k - 1];
            EXPECT_GE(gap, group[i]->interval() - 1e-6);
            // Shots happen on frames: an interval of 1.01 s is 60.6 frames, so the next shot comes
            // after 61 frames, or about 1.017 s.
            EXPECT_LE(gap, group[i]->interval() + frame + 1e-6) << "rounded up to whole frames";
        }
    }
}

// With several target flags set the player wins, then lane 2, then lane 1. The lane column is -1,
// 0 or 1 and multiplies the 4.5 offset to give the target's x.
TEST_F(Shooters, TheMuzzleAimsAtThePlayerThenLaneTwoThenLaneOne) {
    racers();
    struct Case {
        const char* what;
        bool player, lane1, lane2;
        int lane;
    };
    const Case cases[] = {{"player first", true, true, true, 0},
                          {"lane 2 before lane 1", false, true, true, 1},
                          {"lane 1", false, true, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An interval of 5 s keeps the shooter to a single shot within the case.
        AiCharacterController& s = shooter(5, 5, c.player, c.lane1, c.lane2);
        world.runFrame();
        const size_t before = freeBullets();
        s.ishooting = true;
        world.runFrame();
        ASSERT_EQ(freeBullets(), before - 1);
        engine::Vector3 aim = s.Origin->transform().forward();
        engine::Vector3 muzzle = s.Origin->transform().position();
        engine::Vector3 toTarget = (engine::Vector3{4.5f * static_cast<float>(c.lane), 0.5f, 10} - muzzle).normalized();
        // 0.9999 allows for less than one degree between the aim and the line to the target.
        EXPECT_GT(engine::Vector3::dot(aim, toTarget), 0.9999f);
        // Silences this shooter, which stays in the world, so that the next case counts just its
        // own shot.
        s.ishooting = false;
    }
}

// A failed take must not use up the firing time. Otherwise the shooter would wait a whole interval
// after a bullet came back instead of firing on the next frame.
TEST_F(Shooters, AnEmptyPoolMeansNoShotUntilABulletComesBack) {
    racers();
    AiCharacterController& s = shooter(1, 1, true, false, false);
    world.runFrame();
    std::vector<engine::GameObject*> taken;
    while (engine::GameObject* b = bullets->take(kBulletTemplate)) {
        // High up they hit no racer, and half a second is too short for their flight time to run
        // out, so the pool stays empty.
        b->transform().setPosition({0, 1000, 0});  // flying where they meet nothing
        taken.push_back(b);
    }
    s.ishooting = true;
    const float waiting = s.nextFire;
    world.runSeconds(0.5);
    EXPECT_FLOAT_EQ(s.nextFire, waiting) << "tries again every frame";
    bullets->giveBack(*taken.front());
    world.runFrame();
    EXPECT_GT(s.nextFire, waiting);
    // The count is back at zero because the returned bullet was taken at once, which confirms the
    // shot.
    EXPECT_EQ(freeBullets(), 0u);
}

// A hit sets a fixed lower speed instead of subtracting: 100 for a car, whether from 300 or 500,
// and 150 for a bike. Tank and police van are not slowed, and neither is a racer already down at
// 200.
TEST_F(Shooters, ABulletSlowsAFastRacerByItsFormAndGoesBackToThePoolOnce) {
    struct Case {
        const char* what;
        bool player;
        VT form;
        float speed;
        float after;
    };
    const Case cases[] = {
        {"player car", true, VT::Car, 300, 100},          {"player bike", true, VT::Bike, 300, 150},
        {"player tank", true, VT::Tank, 300, 300},        {"player police van", true, VT::Policevan, 300, 300},
        {"player boat at 200", true, VT::Boat, 200, 200}, {"rival car", false, VT::Car, 500, 100},
        {"rival bike", false, VT::Bike, 300, 150},        {"rival tank", false, VT::Tank, 500, 500},
        {"rival car at 200", false, VT::Car, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* bullet = bullets->take(kBulletTemplate);
        ASSERT_TRUE(bullet);
        auto* movement = bullet->getComponent<BasicMovement>();
        ASSERT_TRUE(movement);
        engine::Component* target = nullptr;
        // The two controllers share no speed field, so a pointer lets the rest of the case treat
        // them alike.
        float* speed = nullptr;
        if (c.player) {
            auto& p = racer<PlayerController>(c.form);
            target = &p;
            speed = &p.speed;
        } else {
            auto& r = racer<AiController>(c.form);
            target = &r;
            speed = &r.speed;
        }
        *speed = c.speed;
        // The totals keep running from one test to the next, so just the difference since this
        // point is meaningful.
        const HazardTally before = HazardTally::totals();
        // Counted after the take, so a single return gives exactly one more.
        const size_t free = freeBullets();
        movement->onTriggerEnter(colliderOf(*target));
        // The second contact must neither return the bullet again nor count a second hit.
        movement->onTriggerEnter(colliderOf(*target));  // a second contact in the same step
        EXPECT_FLOAT_EQ(*speed, c.after);
        EXPECT_FALSE(bullet->activeSelf());
        EXPECT_EQ(freeBullets(), free + 1);
        // Hits on rivals slow them but are left out of this total.
        EXPECT_EQ(HazardTally::totals().since(before).playerBulletHits, c.player ? 1 : 0);
    }
}

// The flight time belongs to one flight. A bullet that was returned early and fired again must get
// its full 3 s, not the rest of the first flight.
TEST_F(Shooters, ABulletFliesAtItsSpeedAndReturnsThreeSecondsAfterEachFlight) {
    engine::GameObject* bullet = bullets->take(kBulletTemplate);
    ASSERT_TRUE(bullet);
    bullet->getComponent<BasicMovement>()->speed = 5000;
    bullet->transform().setPositionAndRotation({0, 50, 0}, engine::Quaternion::identity());
    world.runSeconds(1);
    EXPECT_NEAR(bullet->transform().position().z, 100, 3) << "5000 x 0.02 s = 100 units a second";
    EXPECT_NEAR(bullet->transform().position().y, 50, 1e-3) << "no drop";
    // 2.9 s after the take the bullet is still flying; the next step brings it to 3.1 s.
    world.runSeconds(1.9);
    EXPECT_TRUE(bullet->activeSelf());
    world.runSeconds(0.2);
    EXPECT_FALSE(bullet->activeSelf());

    // Hit at 1 s and fired again at 2 s: the first flight's timer leaves the second alone.
    std::vector<engine::GameObject*> all;
    while (engine::GameObject* b = bullets->take(kBulletTemplate)) all.push_back(b);
    for (size_t i = 1; i < all.size(); ++i) bullets->giveBack(*all[i]);  // only `all[0]` stays out
    world.runSeconds(1);
    // An early return, one second into the flight, while about two seconds of the first timer are
    // still to run.
    all[0]->getComponent<BasicMovement>()->onTriggerEnter(colliderOf(racer<AiController>(VT::Car)));
    for (auto* b : all) bullets->giveBack(*b);
    world.runSeconds(1);
    std::vector<engine::GameObject*> again;
    while (engine::GameObject* b = bullets->take(kBulletTemplate)) again.push_back(b);
    // Now 3.5 s after the first flight began but 1.5 s into the second: a leftover timer would
    // have switched a bullet off.
    world.runSeconds(1.5);  // past the first flight's 3 s
    for (auto* b : again) EXPECT_TRUE(b->activeSelf());
    // 3.1 s into the second flight, so its own timer has run out.
    world.runSeconds(1.6);
    for (auto* b : again) EXPECT_FALSE(b->activeSelf());
}

// The hit restores the racer's speed from Backupspeed, for example 100 back to 520, and turns the
// shooter from an aimed figure into loose limbs. Cleaning up follows in stages over the next 2 s.
TEST_F(Shooters, ARacerRunningIntoAShooterGetsItsFullSpeedBackAndKnocksItOver) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "rival");
        AiCharacterController& s = shooter(1, 2, true, false, false);
        world.runFrame();
        s.ishooting = true;
        engine::Component* hitter = nullptr;
        if (player) {
            auto& p = racer<PlayerController>(VT::Car);
            p.Backupspeed = 520;
            p.speed = 100;  // slowed by bullets
            hitter = &p;
        } else {
            auto& r = racer<AiController>(VT::Bike);
            r.Backupspeed = 680;
            r.speed = 130;
            hitter = &r;
        }
        const HazardTally before = HazardTally::totals();
        s.onTriggerEnter(colliderOf(*hitter));
        // A racer can touch the capsule more than once; the repeat must not count as another
        // knock-over.
        s.onTriggerEnter(colliderOf(*hitter));
        EXPECT_EQ(HazardTally::totals().since(before).shootersKnockedOver, 1);
        if (player)
            EXPECT_FLOAT_EQ(static_cast<PlayerController*>(hitter)->speed, 520);
        else
            EXPECT_FLOAT_EQ(static_cast<AiController*>(hitter)->speed, 680);
        EXPECT_FALSE(s.ishooting);
        // With the capsule off, no later racer can trigger the same shooter.
        EXPECT_FALSE(s.gameObject().getComponent<engine::CapsuleCollider>()->enabled());
        EXPECT_GT(s.HitPoint->velocity().length(), 10) << "knocked flying";
        // Removal of the root body shows after a frame, not directly after the hit.
        world.runFrame();
        EXPECT_EQ(s.gameObject().getComponent<engine::Rigidbody>(), nullptr) << "the root body is removed";
        for (auto& limb : s.Rigidbodies) {
            // A body in the list may be gone by now, so each reference is tested before it is
            // used.
            if (limb) {
                EXPECT_FALSE(limb->isKinematic());
            }
        }
        // The limbs keep their layer at 0.4 s and have the debris layer by 0.6 s, so they can
        // still act on the racers just after the hit but not for long.
        world.runSeconds(0.4);
        EXPECT_EQ(s.HitPoint->gameObject().layer(), 0);
        world.runSeconds(0.2);
        EXPECT_EQ(s.HitPoint->gameObject().layer(), kDebrisLayer);
        // Brings the time since the hit to 1.9 s; the last step passes 2 s.
        world.runSeconds(1.3);
        EXPECT_TRUE(s.gameObject().activeSelf());
        world.runSeconds(0.2);
        EXPECT_FALSE(s.gameObject().activeSelf()) << "gone 2 s after the hit";
    }
}

// Has the racer reach the shooter through real physics instead of a direct call. The shooter's
// three bodies stay out of the simulation while it stands, yet its capsule must still be met.
TEST_F(Shooters, AStandingShooterCostsNoSimulationYetARacerDrivingIntoItKnocksItOver) {
    AiCharacterController& s = shooter(1, 2, true, false, false);
    world.runFrame();
    EXPECT_EQ(physics.bodyCount(), 0u) << "its bodies stay out until it is hit";

    auto& rival = racer<AiController>(VT::Car, false);
    rival.transform().setPosition({0, 1, 34});
    rival.gameObject().addComponent<engine::Rigidbody>().setUseGravity(false);
    rival.gameObject().setActive(true);
    world.runFrame();
    // Set after the first frame, because waking gives the rival its catalogue speed. Six units at
    // this rate take 0.6 s, within the second that is run.
    rival.speed = 500;  // 10 units a second toward the shooter at z = 40
    rival.Ismove = true;
    // While falling, the rival would go down instead of forward and never arrive.
    rival.Falldawn = false;
    world.runSeconds(1);
    ASSERT_TRUE(s.knockedOver()) << "the racer met the capsule through the physics";
    ASSERT_TRUE(s.HitPoint);
    EXPECT_TRUE(s.HitPoint->inWorld());
    // The torso starts at 1.3, so a height above 2 can come only from the push.
    EXPECT_GT(s.HitPoint->transform().position().y, 2) << "its limbs fly";
    EXPECT_EQ(physics.bodyCount(), 3u) << "the racer and the two limbs; the root body is gone";
}

// Adds a missile builder and registers the piece that counts its fractures; these tests need no
// bullet pool.
class Missiles : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        registerTemplateTypes();
        engine::TypeRegistry::instance().add<FractureControoler>("FractureControoler");
    }
    Homing& missile(engine::GameObject* target) {
        engine::GameObject& object = world.createObject("missile");
        object.setActive(false);
        auto& homing = object.addComponent<Homing>();
        // Set while the missile is off, so it knows its target, or that it has none, from its
        // first frame.
        homing.target = target;
        object.setActive(true);
        return homing;
    }
    engine::PhysicsSystem physics{world};
};

// Turned 90 degrees about y, forward is +x, so one second of flight ends at x = 40 with no
// movement along z.
TEST_F(Missiles, WithoutATargetItFliesStraightAtFortyUnitsASecond) {
    Homing& m = missile(nullptr);
    m.transform().setEulerAngles({0, 90, 0});
    world.runSeconds(1);
    engine::Vector3 at = m.transform().position();
    EXPECT_NEAR(at.x, 40, 0.01f);
    EXPECT_NEAR(at.z, 0, 0.01f);
}

// Each case starts facing +z. The first target is 90 degrees aside, so the turn is still at its
// limit of 50 after one second; the second is about 11.3 degrees aside and needs less than a
// quarter of a second.
TEST_F(Missiles, WithATargetItTurnsAtNoMoreThanFiftyDegreesASecondAndFliesAtNinety) {
    struct Case {
        const char* what;
        engine::Vector3 target;
        float seconds;
        float turned;
    };
    const Case cases[] = {
        {"square to the side: turning all the time", {1000, 0, 0}, 1, 50},
        {"a little aside: lined up well within a second", {200, 0, 1000}, 1, std::atan2(200.0f, 1000.0f) * 57.29578f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& target = world.createObject("target");
        target.transform().setPosition(c.target);
        Homing& m = missile(&target);
        // Time is measured instead of assumed, since a run covers whole frames and can last
        // slightly longer than asked.
        const double start = world.time().gameTime();
        world.runSeconds(c.seconds);
        const float flown = static_cast<float>(world.time().gameTime() - start);
        engine::Vector3 heading = m.transform().forward();
        // Rounding can push the component just past 1, where acos would give no number. The factor
        // turns radians into degrees.
        const float turned = std::acos(std::clamp(heading.z, -1.0f, 1.0f)) * 57.29578f;
        EXPECT_NEAR(turned, c.turned, 1.0f);
        // Speed: the distance along the path is 2 x 45 units a second.
        EXPECT_GT(m.transform().position().length(), 90 * flown * 0.9f);
        // Distance from the start is at most the path length. A 50 degree arc shortens it by about
        // 3 percent, which the lower bound of 90 percent allows for.
        EXPECT_LE(m.transform().position().length(), 90 * flown + 0.01f);
        // Both objects go before the next case, so its missile meets neither.
        world.destroy(m.gameObject());
        world.destroy(target);
        world.runFrame();
    }
}

// Covers the launcher's two duties: making missiles at the gun point, by key or by direct call,
// and breaking pieces that enter its trigger. A piece breaks if it has a body and that body is
// kinematic.
TEST_F(Missiles, TheLauncherFiresOnSpaceAndBreaksOnlyFixedFracturablePieces) {
    engine::GameObject& gun = world.createObject("gun");
    gun.transform().setPositionAndRotation({1, 2, 3}, engine::Quaternion::euler(0, 30, 0));
    auto& launcher = world.createObject("launcher").addComponent<TriggerControler>();
    launcher.gunPoint = &gun;
    launcher.missileTemplate = engine::Prefab::loadAsset("templates/hazards/missile.json");
    auto missiles = [&] { return world.findObjectsOfType<Homing>().size(); };

    // Before the race starts there must be no missile, so the count after the key press is due to
    // that press.
    world.runFrame();
    EXPECT_EQ(missiles(), 0u);
    hub->StartGamePlay();  // Space fires only in a running race
    world.runFrame();
    engine::Input::beginFrame();
    engine::Input::setKey(engine::Key::Space, true);
    world.runFrame();
    // The key is down for a single frame, so exactly one missile is due from it.
    engine::Input::reset();
    ASSERT_EQ(missiles(), 1u);
    launcher.FireMissile();
    ASSERT_EQ(missiles(), 2u);
    // No frame has run since the direct call, so the missile still stands where it was made, with
    // the gun's position and its turn of 30 degrees.
    Homing* fired = world.findObjectsOfType<Homing>().back();
    engine::Vector3 at = fired->transform().position();
    EXPECT_NEAR(at.x, 1, 1e-4f);
    EXPECT_NEAR(at.y, 2, 1e-4f);
    EXPECT_NEAR(at.z, 3, 1e-4f);
    EXPECT_NEAR(fired->transform().eulerAngles().y, 30, 1e-3f);

    struct Case {
        const char* what;
        bool body;
        bool kinematic;
        int fractured;
    };
    const Case cases[] = {
        {"a fixed piece", true, true, 1}, {"a falling piece", true, false, 0}, {"no body", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject& piece = world.createObject("piece");
        if (c.body) piece.addComponent<engine::Rigidbody>().setKinematic(c.kinematic);
        auto& box = piece.addComponent<engine::BoxCollider>();
        auto& fracture = piece.addComponent<FractureControoler>();
        // The collider passed in leads the launcher to the other components on the same piece.
        launcher.onTriggerEnter(box);
        EXPECT_EQ(fracture.fractured, c.fractured);
    }
}

// One component has two endings: plain switching off, or a return to the pool when
// isDeactiveByPooling is set.
TEST_F(Missiles, ASelfDeactivatorSwitchesOffOrReturnsToThePoolAfterEachActivation) {
    auto& off = world.createObject("flare").addComponent<SelfDeactivator>();
    off.timeToDecative = 2;
    world.runSeconds(1);
    off.gameObject().setActive(false);
    off.gameObject().setActive(true);  // a new activation: a full 2 s again
    // 2.5 s after the first activation but 1.5 s after the second, so a timer left from the first
    // would already have switched it off.
    world.runSeconds(1.5);
    EXPECT_TRUE(off.gameObject().activeSelf());
    // 2.1 s after the second activation, just past its full time.
    world.runSeconds(0.6);
    EXPECT_FALSE(off.gameObject().activeSelf());

    engine::GameObject& poolObject = world.createObject("pool");
    poolObject.setActive(false);
    auto& pool = poolObject.addComponent<engine::ObjectPool>();
    // With a single missile in the pool, taking it leaves none free, so a count of 1 at the end
    // proves the return.
    pool.entries.push_back({"Missile", engine::Prefab::loadAsset("templates/hazards/missile.json"), 1});
    poolObject.setActive(true);
    engine::GameObject* pooled = pool.take("Missile");
    ASSERT_TRUE(pooled);
    auto* deactivator = pooled->getComponent<SelfDeactivator>();
    ASSERT_TRUE(deactivator);
    deactivator->isDeactiveByPooling = true;
    // Called directly instead of waiting for the timer, as just the way of ending matters here.
    deactivator->DeactiveSelf();
    EXPECT_EQ(pool.freeCount("Missile"), 1u);
}

}  // namespace
}  // namespace game::testing
