// Events are only built for pairs where some component overrides the callback; these tests pin
// down that nobody who listens loses an event because of it.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct NoContactCallbacks : Component {
    int frames = 0;
    void update() override { ++frames; }
};
struct CollisionEnterOnly : Component {
    std::vector<std::string> events;
    void onCollisionEnter(const Collision& c) override { events.push_back("collision enter " + c.gameObject->name()); }
};

using ContactListeners = PhysicsFixture;

TEST_F(ContactListeners, ListenerAddedOrEnabledMidContactHearsStayThenExit) {
    GameObject& floor = ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    body(crate);
    steps(5);  // resting, with nobody listening

    auto& onCrate = crate.addComponent<EventRecorder>();
    auto& onFloor = floor.addComponent<EventRecorder>();
    onFloor.setEnabled(false);
    steps(3);
    EXPECT_EQ(onCrate.events, std::vector<std::string>(3, "collision stay Ground")) << "the pair was tracked all along";
    EXPECT_TRUE(onFloor.events.empty()) << "disabled";

    onFloor.setEnabled(true);
    steps(2);
    EXPECT_EQ(onFloor.events, std::vector<std::string>(2, "collision stay Crate"));

    onCrate.events.clear();
    onFloor.events.clear();
    crate.transform().setPosition({0, 5, 0});
    steps(2);
    EXPECT_EQ(onCrate.events, std::vector<std::string>{"collision exit Ground"});
    EXPECT_EQ(onFloor.events, std::vector<std::string>{"collision exit Crate"});
}

TEST_F(ContactListeners, EachSideHearsWhatItOverridesWhateverTheOtherSideListensTo) {
    GameObject& floor = ground();
    auto& onFloor = floor.addComponent<CollisionEnterOnly>();
    GameObject& recorded = box("Recorded", {-3, 0.5f, 0});
    body(recorded);
    auto& onRecorded = recorded.addComponent<EventRecorder>();
    GameObject& quiet = box("Quiet", {3, 0.5f, 0});
    body(quiet);
    quiet.addComponent<NoContactCallbacks>();

    steps(4);
    std::vector<std::string> expected{"collision enter Ground"};
    expected.insert(expected.end(), 3, "collision stay Ground");
    EXPECT_EQ(onRecorded.events, expected) << "stays reach it though the floor only takes enters";
    EXPECT_EQ(onFloor.events, (std::vector<std::string>{"collision enter Recorded", "collision enter Quiet"}))
        << "enters reach the floor though the crate beside it hears nothing";
}

TEST_F(ContactListeners, BodyObjectHearsAChildColliderWhenTheChildHasNoListener) {
    ground();
    GameObject& holder = world.createObject("Holder");
    holder.transform().setPosition({0, 1, 0});
    Rigidbody& rb = body(holder);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    box("Wheel", {0, 0.5f, 0}, {1, 1, 1}, &holder);
    auto& onHolder = holder.addComponent<EventRecorder>();

    steps(40);
    EXPECT_EQ(onHolder.count("collision enter Ground"), 1u);
    EXPECT_GE(onHolder.count("collision stay Ground"), 10u);
}

TEST_F(ContactListeners, ListenerAddedByAnEarlierCallbackHearsTheSameStep) {
    // Pairs go in registration order: Ground-Second (nobody listens yet), Ground-First (adds a
    // recorder to Second), then Second-Zone, which Second's new recorder must hear at once.
    struct Recruiter : Component {
        GameObject* recruit = nullptr;
        void onCollisionEnter(const Collision&) override {
            if (!recruit->getComponent<EventRecorder>()) recruit->addComponent<EventRecorder>();
        }
    };
    ground();
    GameObject& second = box("Second", {3, 0.5f, 0});
    body(second);
    GameObject& first = box("First", {-3, 0.5f, 0});
    body(first);
    first.addComponent<Recruiter>().recruit = &second;
    box("Zone", {3, 0.5f, 0}, {2, 2, 2}).getComponent<BoxCollider>()->setTrigger(true);

    steps(1);
    auto* onSecond = second.getComponent<EventRecorder>();
    ASSERT_NE(onSecond, nullptr);
    EXPECT_EQ(onSecond->events, std::vector<std::string>{"trigger enter Zone"});
    steps(1);
    EXPECT_EQ(onSecond->events,
              (std::vector<std::string>{"trigger enter Zone", "collision stay Ground", "trigger stay Zone"}));
}

// Whatever happens to a listener while its crate rests on the ground, it hears exactly the steps
// it is live for: whether the change is made between steps or by the callback of a pair delivered
// just before its own in the same step, on the collider's object or on its body's object.
struct ListenerChange {
    const char* name;
    bool startsPresent, startsEnabled;
    enum Action { Add, Enable, Disable, Destroy } action;
    bool onBodyObject;  // the listener sits on the body's object, the collider on a child
    // What it hears in the step of the change and the next one (a destroyed one lives to the
    // end of the frame).
    std::vector<std::string> heard;
};

class ListenerChanges : public ::testing::TestWithParam<ListenerChange> {
protected:
    // Logs to a list that outlives it, so a destroyed listener's events can still be read.
    struct Heard : Component {
        std::vector<std::string>* log = nullptr;
        void onCollisionEnter(const Collision& c) override { log->push_back("enter " + c.gameObject->name()); }
        void onCollisionStay(const Collision& c) override { log->push_back("stay " + c.gameObject->name()); }
        void onCollisionExit(const Collision& c) override { log->push_back("exit " + c.gameObject->name()); }
    };
    // Rests on the ground too, registered first, so its pair is delivered before the crate's.
    struct Changer : Component {
        std::function<void()> change;
        void onCollisionStay(const Collision&) override {
            if (change) std::exchange(change, nullptr)();
        }
    };

    void change(const ListenerChange& c, GameObject& target, Heard*& listener) {
        switch (c.action) {
            case ListenerChange::Add:
                listener = &target.addComponent<Heard>();
                listener->log = &log;
                break;
            case ListenerChange::Enable: listener->setEnabled(true); break;
            case ListenerChange::Disable: listener->setEnabled(false); break;
            case ListenerChange::Destroy: target.world().destroy(*listener); break;
        }
    }

    std::vector<std::string> log;
};

TEST_P(ListenerChanges, HearsExactlyTheStepsItIsLiveFor) {
    const ListenerChange& c = GetParam();
    for (bool byCallback : {false, true}) {
        SCOPED_TRACE(byCallback ? "by an earlier callback" : "between steps");
        log.clear();
        World world;
        world.setFrameDuration(0.02f);
        PhysicsSystem physics(world);
        GameObject& floor = world.createObject("Ground");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
        GameObject& early = world.createObject("Early");
        early.transform().setPosition({-3, 0.5f, 0});
        early.addComponent<BoxCollider>();
        early.addComponent<Rigidbody>();
        auto& changer = early.addComponent<Changer>();
        GameObject& cart = world.createObject("Cart");
        cart.transform().setPosition({3, 0.5f, 0});
        cart.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject& crate = world.createObject("Crate", &cart);
        crate.addComponent<BoxCollider>();
        if (!c.onBodyObject) crate.addComponent<Rigidbody>();
        GameObject& target = c.onBodyObject ? cart : crate;
        Heard* listener = nullptr;
        if (c.startsPresent) {
            listener = &target.addComponent<Heard>();
            listener->log = &log;
            listener->setEnabled(c.startsEnabled);
        }
        world.runFrames(10);  // settled, the pair kept from step to step
        log.clear();

        if (byCallback)
            changer.change = [&] { change(c, target, listener); };
        else
            change(c, target, listener);
        world.runFrames(2);
        EXPECT_EQ(log, c.heard);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OnARestingCrate, ListenerChanges,
    ::testing::Values(
        ListenerChange{"Added", false, false, ListenerChange::Add, false, {"stay Ground", "stay Ground"}},
        ListenerChange{"AddedToTheBody", false, false, ListenerChange::Add, true, {"stay Ground", "stay Ground"}},
        ListenerChange{"Enabled", true, false, ListenerChange::Enable, false, {"stay Ground", "stay Ground"}},
        ListenerChange{"EnabledOnTheBody", true, false, ListenerChange::Enable, true, {"stay Ground", "stay Ground"}},
        ListenerChange{"Disabled", true, true, ListenerChange::Disable, false, {}},
        ListenerChange{"DisabledOnTheBody", true, true, ListenerChange::Disable, true, {}},
        ListenerChange{"Destroyed", true, true, ListenerChange::Destroy, false, {"stay Ground"}},
        ListenerChange{"DestroyedOnTheBody", true, true, ListenerChange::Destroy, true, {"stay Ground"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Which object Bullet puts first in a manifold follows the order they entered it, which need not
// be the order of registration; the normal must still point at whoever receives it.
TEST(ContactNormals, PointTowardsTheReceiverWhicheverWasRegisteredFirst) {
    struct Normals : Component {
        std::vector<Vector3> normals;
        void onCollisionStay(const Collision& c) override {
            for (const ContactPoint& p : c.contacts) normals.push_back(p.normal);
        }
    };
    for (bool crateFirst : {false, true}) {
        World world;
        world.setFrameDuration(0.02f);
        PhysicsSystem physics(world);
        auto makeGround = [&]() -> GameObject& {
            GameObject& o = world.createObject("Ground");
            o.transform().setPosition({0, -0.5f, 0});
            o.addComponent<BoxCollider>().setSize({40, 1, 40});
            return o;
        };
        auto makeCrate = [&]() -> GameObject& {
            GameObject& o = world.createObject("Crate");
            o.transform().setPosition({0, 0.5f, 0});
            o.addComponent<BoxCollider>().setSize({1, 1, 1});
            o.addComponent<Rigidbody>();
            return o;
        };
        GameObject* crate = crateFirst ? &makeCrate() : nullptr;
        GameObject& floor = makeGround();
        if (!crate) crate = &makeCrate();
        auto& onCrate = crate->addComponent<Normals>();
        auto& onFloor = floor.addComponent<Normals>();
        world.runFrames(3);
        ASSERT_FALSE(onCrate.normals.empty()) << crateFirst;
        ASSERT_EQ(onFloor.normals.size(), onCrate.normals.size()) << crateFirst;
        for (size_t i = 0; i < onCrate.normals.size(); ++i) {
            EXPECT_GT(onCrate.normals[i].y, 0.9f) << "crate first: " << crateFirst;
            EXPECT_LT(onFloor.normals[i].y, -0.9f) << "crate first: " << crateFirst;
        }
    }
}

// Contact points are read from Bullet only for events that are raised. A callback that takes a
// body out of Bullet frees manifolds while later pairs of the same step still need their points.
TEST(ContactPointsAfterARemoval, LaterPairsGetTheSamePointsAsWithoutTheRemoval) {
    struct SwitchOffOnLanding : Component {
        void onCollisionEnter(const Collision&) override { gameObject().setActive(false); }
    };
    struct FirstContacts : Component {
        std::vector<ContactPoint> points;
        void onCollisionEnter(const Collision& c) override { points.assign(c.contacts.begin(), c.contacts.end()); }
    };
    auto landing = [](bool removeFirst) {
        World world;
        world.setFrameDuration(0.02f);
        PhysicsSystem physics(world);
        auto crate = [&](const char* name, Vector3 at) -> GameObject& {
            GameObject& o = world.createObject(name);
            o.transform().setPosition(at);
            o.addComponent<BoxCollider>().setSize({1, 1, 1});
            o.addComponent<Rigidbody>();
            return o;
        };
        GameObject& floor = world.createObject("Ground");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
        GameObject& doomed = crate("Doomed", {-3, 0.5f, 0});  // its pair with the ground comes first
        if (removeFirst) doomed.addComponent<SwitchOffOnLanding>();
        auto& probe = crate("Probe", {3, 0.5f, 0}).addComponent<FirstContacts>();
        world.runFrames(1);
        EXPECT_EQ(doomed.activeSelf(), !removeFirst);
        return probe.points;
    };
    const std::vector<ContactPoint> undisturbed = landing(false), afterRemoval = landing(true);
    ASSERT_FALSE(undisturbed.empty());
    ASSERT_EQ(afterRemoval.size(), undisturbed.size());
    for (size_t i = 0; i < undisturbed.size(); ++i) {
        EXPECT_EQ(afterRemoval[i].point, undisturbed[i].point) << i;
        EXPECT_EQ(afterRemoval[i].normal, undisturbed[i].normal) << i;
        EXPECT_EQ(afterRemoval[i].separation, undisturbed[i].separation) << i;
        EXPECT_GT(undisturbed[i].normal.y, 0.9f) << "from the ground towards the crate";
    }
}

}  // namespace
}  // namespace engine::testing
