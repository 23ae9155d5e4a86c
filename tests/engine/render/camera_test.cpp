#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

TEST(Camera, TheHighestDepthEnabledCameraOnAnActiveObjectIsMain) {
    struct CameraSetup {
        float depth;
        bool enabled;
        bool objectActive;
    };
    struct Case {
        const char* name;
        std::vector<CameraSetup> cameras;
        int expected;  // index into cameras, -1 for none
    };
    const Case cases[] = {
        {"no cameras", {}, -1},
        {"single", {{0, true, true}}, 0},
        {"highest depth wins", {{-1, true, true}, {5, true, true}, {2, true, true}}, 1},
        {"disabled skipped", {{1, true, true}, {9, false, true}}, 0},
        {"inactive object skipped", {{1, true, true}, {9, true, false}}, 0},
        {"all switched off", {{1, false, true}, {2, true, false}}, -1},
        {"tie keeps the first", {{3, true, true}, {3, true, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<Camera*> made;
        for (const CameraSetup& setup : c.cameras) {
            GameObject& object = world.createObject("camera");
            Camera& camera = object.addComponent<Camera>();
            camera.depth = setup.depth;
            camera.setEnabled(setup.enabled);
            object.setActive(setup.objectActive);
            made.push_back(&camera);
        }
        EXPECT_EQ(Camera::main(world), c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
    }
}

TEST(Camera, ViewportPointsFollowLeftHandedAxes) {
    World world;
    GameObject& object = world.createObject("camera");
    object.transform().setPosition({0, 2, -10});
    Camera& camera = object.addComponent<Camera>();
    camera.fieldOfView = 90;

    struct Case {
        Vector3 world;
        Vector3 viewport;
    };
    // With a 90 degree view, a point as far aside (or up) as it is ahead sits on the edge.
    const Case cases[] = {
        {{0, 2, 0}, {0.5f, 0.5f, 10}},   // straight ahead
        {{10, 2, 0}, {1.0f, 0.5f, 10}},  // +x is to the right
        {{0, 12, 0}, {0.5f, 1.0f, 10}},  // +y is up
        {{-5, -3, 0}, {0.25f, 0.25f, 10}},
    };
    for (const Case& c : cases) {
        Vector3 v = camera.worldToViewportPoint(c.world, 1.0f);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4);
    }

    // Turned 90 degrees about y, the camera looks along +x: a point there is centred.
    object.transform().setRotation(Quaternion::euler(0, 90, 0));
    Vector3 v = camera.worldToViewportPoint({10, 2, -10}, 1.0f);
    EXPECT_NEAR(v.x, 0.5f, 1e-4);
    EXPECT_NEAR(v.z, 10, 1e-4);
    // A wide window stretches x: half the aspect moves an edge point to three quarters.
    object.transform().setRotation(Quaternion::identity());
    EXPECT_NEAR(camera.worldToViewportPoint({10, 2, 0}, 2.0f).x, 0.75f, 1e-4);
}

TEST(Camera, AHorizontalMinimumWidensOnlyNarrowViews) {
    World world;
    Camera& camera = world.createObject("camera").addComponent<Camera>();
    camera.fieldOfView = 60;
    struct Case {
        float minimumHorizontal;
        float aspect;
        float vertical;
    };
    const Case cases[] = {
        {0, 0.5625f, 60},     // no minimum: portrait keeps the vertical angle
        {90, 1.0f, 90},       // square: horizontal and vertical agree
        {90, 0.5f, 126.87f},  // portrait: 2 atan(1 / 0.5)
        {40, 16 / 9.0f, 60},  // landscape is already wider than the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimumHorizontal);
        camera.minimumHorizontalFieldOfView = c.minimumHorizontal;
        EXPECT_NEAR(camera.verticalFieldOfView(c.aspect), c.vertical, 0.01);
    }
    // The projection draws that angle: a point at the minimum's edge sits on the view's edge.
    camera.minimumHorizontalFieldOfView = 90;
    EXPECT_NEAR(camera.worldToViewportPoint({10, 0, 10}, 0.5f).x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace engine
