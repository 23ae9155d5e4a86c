/*
 * Builds the small tower from its template with real physics and checks how its pieces stand,
 * break and fall. The fixture leaves a tower that has run one frame; a test then breaks one piece
 * or sets off the whole collapse, lets the world run and looks at where the pieces are and what
 * state they are in. Standing pieces must meet neither each other nor the lot, while freed ones
 * must land on the lot.
 */
#include <gtest/gtest.h>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/register_components.h"
#include "engine/render/register_components.h"
#include "engine/scene/register_components.h"
#include "engine/scene/scene_loader.h"
#include "game/race/physics_layers.h"
#include "tests/game/powerups/powerups_fixture.h"

namespace game::testing {
namespace {

// The small tower as its template builds it (4 floors of 3 x 3 pieces on a lot), under the
// game's collision layers, after its first frame.
class StandingTower : public PowerUpWorld {
protected:
    // The component types and the collision layers have to be in place before the template is
    // loaded, because the template's objects are created from those types and simulated under
    // those layers.
    void SetUp() override {
        PowerUpWorld::SetUp();
        auto& types = engine::TypeRegistry::instance();
        engine::registerPhysicsComponents(types);
        engine::registerRenderComponents(types);
        engine::registerSceneComponents(types);
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        engine::SceneLoader(world).instantiateTemplate("templates/buildings/tower_small.json");
        world.runFrame();
        collapse = ColapsController::current();
        ASSERT_TRUE(collapse);
        ASSERT_EQ(collapse->adManager.size(), 4u);
    }
    // Floors count from 0 at the bottom to 3, and pieces from 0 to 8 within a floor; neither index
    // is checked.
    FractureControoler& pieceOf(int floor, int index) {
        return *collapse->adManager[static_cast<size_t>(floor)]->fractureObjectList[static_cast<size_t>(index)];
    }

    ColapsController* collapse = nullptr;
};

TEST_F(StandingTower, EveryPieceStandsInItsFloorAndNothingInTheTowerKeepsAPair) {
    // 4 floors of 9 pieces.
    EXPECT_EQ(collapse->allObjectsToDestroy.size(), 36u);
    for (const auto& handle : collapse->adManager) {
        AdjacantManager& floor = *handle;
        ASSERT_EQ(floor.fractureObjectList.size(), 9u) << floor.gameObject().name();
        for (const auto& piece : floor.fractureObjectList) {
            EXPECT_EQ(piece->adjacantManager.get(), &floor);
            EXPECT_EQ(piece->transform().parent(), &floor.transform());
            EXPECT_FLOAT_EQ(piece->transform().position().y, floor.transform().position().y);
            EXPECT_TRUE(piece->intact());
        }
    }
    // The second of simulation gives any unwanted contact time to appear before the pairs are
    // counted.
    world.runSeconds(1);
    EXPECT_EQ(physics.pairCount(), 0u) << "pieces, floors and lot do not meet one another";
}

TEST_F(StandingTower, ABrokenPieceFallsThroughTheStandingOnesOntoTheLot) {
    FractureControoler& top = pieceOf(3, 4);
    const engine::Vector3 start = top.transform().position();
    top.OnFractureObject();
    EXPECT_EQ(hud->CurrentObjectsFractured, 1);
    world.runSeconds(3);
    ASSERT_TRUE(shown(top));
    EXPECT_TRUE(solid(top));
    const engine::Vector3 at = top.transform().position();
    // A piece is 1.5 high and the lot's surface is at 0, so its centre comes to rest at 0.75.
    EXPECT_NEAR(at.y, 0.75f, 0.05f) << "resting on the lot, half its height up";
    // It drops straight down: a knock against the pieces below would have pushed it aside.
    EXPECT_NEAR(at.x, start.x, 0.05f);
    EXPECT_NEAR(at.z, start.z, 0.05f);
    EXPECT_TRUE(pieceOf(0, 4).intact()) << "the standing piece it passed is untouched";
}

TEST_F(StandingTower, TheCrusherMeetsEveryStandingPiece) {
    collapse->StartColapsing();
    world.runFrame();
    // A piece the crusher missed would be neither switched off nor both loose and without a
    // parent, so it would be in neither count. 12 and 24 add up to all 36, which shows that each
    // was met.
    int vanished = 0, falling = 0;
    for (const auto& handle : collapse->allObjectsToDestroy) {
        engine::GameObject& piece = *handle;
        if (!piece.activeSelf())
            ++vanished;
        else if (!piece.getComponent<engine::Rigidbody>()->isKinematic() && !piece.transform().parent())
            ++falling;
    }
    EXPECT_EQ(vanished, 12) << "the first, fourth, seventh... piece it touches";
    EXPECT_EQ(falling, 24);
}

// Pieces freed without breaking, by the crusher or by the building's release (the lightning's
// and the gorilla's end), turn solid like broken ones: they come down on the lot as rubble
// instead of falling through it.
class FreedPieces : public StandingTower, public ::testing::WithParamInterface<void (ColapsController::*)()> {};

TEST_P(FreedPieces, ComeDownOnTheLotAsRubble) {
    (collapse->*GetParam())();
    // Long enough for pieces from the top floor to land and settle.
    world.runSeconds(4);
    int resting = 0;
    for (const auto& handle : collapse->allObjectsToDestroy) {
        FractureControoler& piece = *handle->getComponent<FractureControoler>();
        // Pieces that vanished have no resting place to check; the count at the end keeps the test
        // from passing with hardly any left.
        if (!shown(piece)) continue;
        EXPECT_TRUE(solid(piece)) << piece.gameObject().name();
        // On the standing layer a piece does not meet the lot, so a freed piece left there would
        // fall through.
        EXPECT_NE(piece.gameObject().layer(), kStandingBuildingLayer);
        // Well under the 0.75 of an upright piece, so tilted rubble passes, while anything that
        // sank through the lot does not.
        EXPECT_GT(piece.transform().position().y, 0.3f) << piece.gameObject().name() << " is on the lot";
        ++resting;
    }
    // The crusher leaves 24 of the 36 pieces, so the limit gives a little room.
    EXPECT_GT(resting, 20);
}

// The names go by position, so the crusher has to stay first in the list of values.
INSTANTIATE_TEST_SUITE_P(ByTheCrusherOrTheRelease, FreedPieces,
                         ::testing::Values(&ColapsController::StartColapsing, &ColapsController::UnFreezeAll),
                         [](const auto& info) { return info.index == 0 ? "Crusher" : "Release"; });

}  // namespace
}  // namespace game::testing
