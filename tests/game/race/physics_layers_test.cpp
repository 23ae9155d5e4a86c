// The layer numbers the game's code uses are the ones the collision matrix gives their names,
// and every layer the matrix names has its constant: a renumbered or renamed layer in the file
// cannot leave the code on another layer than the one the matrix's rules are written for.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/collision_matrix.h"
#include "game/race/physics_layers.h"

namespace game {
namespace {

TEST(PhysicsLayers, EachNamedLayerIsTheMatrixs) {
    const engine::CollisionMatrix matrix = engine::CollisionMatrix::loadDefault();
    std::set<int> named;
    for (const NamedLayer& layer : kPhysicsLayers) {
        SCOPED_TRACE(layer.name);
        EXPECT_EQ(matrix.layerNamed(layer.name), layer.number);
        EXPECT_EQ(matrix.layerName(layer.number), layer.name);
        named.insert(layer.number);
    }
    for (int number = 0; number < engine::CollisionMatrix::kLayerCount; ++number)
        if (!matrix.layerName(number).empty())
            EXPECT_TRUE(named.count(number)) << "the matrix names layer " << number << " \"" << matrix.layerName(number)
                                             << "\", which physics_layers.h does not";
}

}  // namespace
}  // namespace game
