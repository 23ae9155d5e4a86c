/*
 * Builds test scenes: a box is a named object with a BoxCollider and stays static until body()
 * gives it a Rigidbody, so ground() is simply a wide, flat box.
 */
#include "physics_fixture.h"

#include <algorithm>

namespace engine::testing {

size_t EventRecorder::count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }

GameObject& PhysicsFixture::box(const std::string& name, Vector3 position, Vector3 size, GameObject* parent) {
    GameObject& object = world.createObject(name, parent);
    object.transform().setPosition(position);
    object.addComponent<BoxCollider>().setSize(size);
    return object;
}

// Centre -0.5 plus half the height of 1 gives 0.
GameObject& PhysicsFixture::ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

Rigidbody& PhysicsFixture::body(GameObject& object, float mass) {
    Rigidbody& rb = object.addComponent<Rigidbody>();
    rb.setMass(mass);
    return rb;
}

}  // namespace engine::testing
