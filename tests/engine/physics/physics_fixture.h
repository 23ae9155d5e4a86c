// A world with physics, one physics step per frame, and helpers to build small scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testing {

// Writes every contact and trigger event it receives as "<kind> <other object>".
class EventRecorder : public Component {
public:
    std::vector<std::string> events;
    void onCollisionEnter(const Collision& c) override { events.push_back("collision enter " + c.gameObject->name()); }
    void onCollisionStay(const Collision& c) override { events.push_back("collision stay " + c.gameObject->name()); }
    void onCollisionExit(const Collision& c) override { events.push_back("collision exit " + c.gameObject->name()); }
    void onTriggerEnter(Collider& c) override { events.push_back("trigger enter " + c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { events.push_back("trigger stay " + c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { events.push_back("trigger exit " + c.gameObject().name()); }
    size_t count(const std::string& event) const;
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { world.setFrameDuration(0.02f); }

    GameObject& box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, GameObject* parent = nullptr);
    GameObject& ground();  // a 40 x 1 x 40 static slab whose top is at y = 0
    Rigidbody& body(GameObject& object, float mass = 1);
    void steps(int count) { world.runFrames(count); }

    World world;
    PhysicsSystem physics{world};
};

}  // namespace engine::testing
