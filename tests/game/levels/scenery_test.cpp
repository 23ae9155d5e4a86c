/*
 * Runs the level animators in a live world and checks what passing time or moved objects do to a
 * material's offset or a sign's rotation. Renderers made by the fixture start from one shared
 * material, so a change to a renderer's own copy can be told from a change to the common one.
 * Tests advance the clock themselves and look just before and just after a change is due.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/levels/billboard_move.h"
#include "game/levels/look_at_camera.h"
#include "game/levels/register_components.h"
#include "game/levels/set_texture_offset.h"

namespace game {
namespace {

struct Scenery : ::testing::Test {
    Scenery() { registerLevelComponents(engine::TypeRegistry::instance()); }
    engine::World world;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();

    template <class Animator>
    engine::MeshRenderer& animated() {
        // The renderer has its shared material before the animator is added, so the animator finds
        // both in place from the start.
        engine::GameObject& object = world.createObject("board");
        auto& renderer = object.addComponent<engine::MeshRenderer>();
        renderer.sharedMaterial = shared;
        object.addComponent<Animator>();
        return renderer;
    }
};

TEST_F(Scenery, ASteppingBillboardShowsTheNextThirdEveryFiveSeconds) {
    engine::MeshRenderer& board = animated<SetTextureOffset>();
    engine::MeshRenderer& other = animated<SetTextureOffset>();
    world.runSeconds(4.9);
    EXPECT_FLOAT_EQ(board.material().mainTextureOffset().y, 0);
    struct Step {
        double until;
        float y;
    };
    for (Step step : {Step{5.1, 1.0f / 3}, Step{10.1, 2.0f / 3}, Step{15.1, 1.0f}}) {
        // The until values are absolute game times, so the run is the difference: 5.1 - 4.9 is 0.2
        // s, then 5 s for each later step.
        world.runSeconds(step.until - world.time().gameTime());
        EXPECT_NEAR(board.material().mainTextureOffset().y, step.y, 1e-5f);
        EXPECT_FLOAT_EQ(board.material().mainTextureOffset().x, 0);
    }
    EXPECT_NEAR(board.gameObject().getComponent<SetTextureOffset>()->offsetValue.y, 1.0f, 1e-5f);
    EXPECT_NEAR(other.material().mainTextureOffset().y, 1.0f, 1e-5f) << "each billboard steps its own copy";
    EXPECT_FLOAT_EQ(shared->mainTextureOffset().y, 0) << "the shared material is left alone";

    // Switched off and on again, the stepping does not start over.
    board.gameObject().setActive(false);
    board.gameObject().setActive(true);
    // Six seconds outlast one five-second interval, so a stepping that had resumed would have
    // moved y off 1.
    world.runSeconds(6);
    EXPECT_NEAR(board.material().mainTextureOffset().y, 1.0f, 1e-5f);
}

TEST_F(Scenery, AScrollingSurfaceMovesThirtyWidthsAMinuteAtHalfAWidthASecond) {
    engine::MeshRenderer& banner = animated<BillboardMove>();
    world.runSeconds(60);
    world.runFrame();
    // Read after the extra frame, so the first check uses the time really run. The second allows
    // 0.05 widths, which is 0.1 s of travel beyond the minute.
    const double t = world.time().gameTime();
    EXPECT_NEAR(banner.material().mainTextureOffset().x, t * 0.5, 1e-3);
    EXPECT_NEAR(banner.material().mainTextureOffset().x, 30, 0.05);
    EXPECT_FLOAT_EQ(banner.material().mainTextureOffset().y, 0);
    EXPECT_FLOAT_EQ(shared->mainTextureOffset().x, 0);
}

TEST_F(Scenery, AFacingObjectKeepsPointingAtItsMovingTarget) {
    engine::GameObject& camera = world.createObject("camera");
    engine::GameObject& stand = world.createObject("stand");
    auto& sign = world.createObject("sign", &stand).addComponent<LookAtCamera>();
    sign.transform().setPosition({5, 1, 20});
    sign.target = &camera;
    // Whatever moved since the last frame (the target, what holds the sign, the sign turned away
    // by something else, or nothing), the sign faces the target after the next frame.
    struct Step {
        const char* moved;
        engine::Vector3 cameraAt;
        engine::Vector3 standAt;
        bool turnedAway;
    };
    const Step steps[] = {
        {"target", {0, 3, 0}, {0, 0, 0}, false},       {"target", {-10, 3, 15}, {0, 0, 0}, false},
        {"target", {5, 8, 40}, {0, 0, 0}, false},      {"nothing", {5, 8, 40}, {0, 0, 0}, false},
        {"the stand", {5, 8, 40}, {12, 0, 30}, false}, {"the sign, turned", {5, 8, 40}, {12, 0, 30}, true},
        {"nothing", {5, 8, 40}, {12, 0, 30}, false},   {"stand and target", {-3, 2, 9}, {-8, 1, 2}, false},
    };
    for (const Step& step : steps) {
        // Positions are written only when they differ, so a step marked "nothing" leaves both
        // transforms untouched.
        if (camera.transform().position() != step.cameraAt) camera.transform().setPosition(step.cameraAt);
        if (stand.transform().position() != step.standAt) stand.transform().setPosition(step.standAt);
        // Half a turn about the vertical points the sign away while camera and stand stay put, so
        // watching positions alone would miss it.
        if (step.turnedAway)
            sign.transform().setRotation(engine::Quaternion::euler({0, 180, 0}) * sign.transform().rotation());
        world.runFrame();
        engine::Vector3 toTarget = (step.cameraAt - sign.transform().position()).normalized();
        EXPECT_GT(engine::Vector3::dot(sign.transform().forward(), toTarget), 0.9999f) << "moved: " << step.moved;
    }
}

}  // namespace
}  // namespace game
