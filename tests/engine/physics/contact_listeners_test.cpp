// Events are only built for pairs where some component overrides the callback; these tests pin
// down that nobody who listens loses an event because of it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/detail/contact_listeners.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

using namespace engine::detail;

struct NoContactCallbacks : Component {
    int frames = 0;
    void update() override { ++frames; }
};
struct TriggerEnterOnly : Component {
    int enters = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};
struct StayAndTriggerExit : Component {
    int calls = 0;
    void onCollisionStay(const Collision&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
};
struct DerivedRecorder : EventRecorder {};  // inherits every override
struct CollisionEnterOnly : Component {
    std::vector<std::string> events;
    void onCollisionEnter(const Collision& c) override { events.push_back("collision enter " + c.gameObject->name()); }
};

struct OverrideCase {
    const char* name;
    std::function<Component&(GameObject&)> add;
    uint8_t expected;
};

using ContactListeners = PhysicsFixture;

TEST_F(ContactListeners, ToldApartByWhichCallbacksTheClassOverrides) {
    const std::vector<OverrideCase> cases{
        {"plain component", [](GameObject& o) -> Component& { return o.addComponent<NoContactCallbacks>(); }, 0},
        {"rigidbody", [](GameObject& o) -> Component& { return o.addComponent<Rigidbody>(); }, 0},
        {"box collider", [](GameObject& o) -> Component& { return o.addComponent<BoxCollider>(); }, 0},
        {"trigger enter only", [](GameObject& o) -> Component& { return o.addComponent<TriggerEnterOnly>(); },
         kTriggerEnterCallback},
        {"stay and trigger exit", [](GameObject& o) -> Component& { return o.addComponent<StayAndTriggerExit>(); },
         kCollisionStayCallback | kTriggerExitCallback},
        {"recorder", [](GameObject& o) -> Component& { return o.addComponent<EventRecorder>(); }, kAllContactCallbacks},
        {"derived recorder", [](GameObject& o) -> Component& { return o.addComponent<DerivedRecorder>(); },
         kAllContactCallbacks},
    };
    for (const OverrideCase& c : cases) {
        GameObject& object = world.createObject(c.name);
        EXPECT_EQ(contactCallbacksOf(c.add(object)), c.expected) << c.name;
    }
}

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

}  // namespace
}  // namespace engine::testing
