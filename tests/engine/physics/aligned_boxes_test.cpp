// Contacts between unrotated boxes must be exactly those of Bullet's own box-box test: any
// difference in a bit would let races drift.
#include "engine/physics/detail/aligned_boxes.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace engine::detail {
namespace {

// Every contact as the bits of its normal, point and depth, in the order reported.
struct Recorded : btDiscreteCollisionDetectorInterface::Result {
    // Seven words a contact. As bits, 0 and -0 differ, which a float comparison would let pass;
    // bit_cast also needs btScalar to be a 4-byte float.
    std::vector<uint32_t> bits;
    int contacts = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        for (int i = 0; i < 3; ++i) bits.push_back(std::bit_cast<uint32_t>(normal[i]));
        for (int i = 0; i < 3; ++i) bits.push_back(std::bit_cast<uint32_t>(point[i]));
        bits.push_back(std::bit_cast<uint32_t>(depth));
        ++contacts;
    }
};

btBoxShape boxOf(btVector3 half) {
    btBoxShape box(half);
    // At most half the smallest half extent, so a thin box keeps a core: a half extent of 0.02
    // gets a margin of 0.01 and not 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));  // as the world builds them
    return box;
}

struct Outcome {
    Recorded bullet, aligned;
    // Kept apart from the contacts, because two boxes with a gap give an answer with none.
    bool answered = false;
};

Outcome compare(btVector3 halfA, btVector3 centreA, btVector3 halfB, btVector3 centreB) {
    const btBoxShape a = boxOf(halfA), b = boxOf(halfB);
    Outcome out;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), centreA);
    input.m_transformB = btTransform(btQuaternion::getIdentity(), centreB);
    btBoxBoxDetector(&a, &b).getClosestPoints(input, out.bullet, nullptr);
    // The extents are read back from the shapes, as Bullet does: taking the margin out of a size
    // and adding it again can change its last bit, and then halfA would no longer be what Bullet
    // used.
    out.answered =
        alignedBoxContacts(centreA, a.getHalfExtentsWithMargin(), centreB, b.getHalfExtentsWithMargin(), out.aligned);
    return out;
}

struct BoxPair {
    const char* name;
    btVector3 halfA, centreA, halfB, centreB;
    // Expected of Bullet, to prove that the case is what its name says; the other result is held
    // against Bullet's bits.
    int contacts;
};

TEST(AlignedBoxes, TheShapesOfARaceGiveBulletsContacts) {
    // The track's top is at -0.5 + 0.5 = 0 and the resting racer's underside at 0.39 - 0.4, so
    // they overlap by 0.01. The wall's face at 3 - 0.5 = 2.5 is passed by the racer's 2.1 + 0.6 =
    // 2.7.
    const BoxPair cases[] = {
        {"a racer resting on the track", {20, 0.5f, 20}, {0, -0.5f, 100}, {0.6f, 0.4f, 1.2f}, {1.5f, 0.39f, 104}, 4},
        {"a racer over a seam of two track pieces",
         {2, 0.5f, 5},
         {0, -0.5f, 10},
         {0.6f, 0.4f, 1.2f},
         {0, 0.38f, 15},
         4},
        {"a racer against a wall", {0.5f, 2, 10}, {3, 2, 0}, {0.6f, 0.4f, 1.2f}, {2.1f, 0.4f, 1}, 4},
        {"faces just touching", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {2, 0, 0}, 4},
        {"corners just touching: no face to clip", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0},
        {"one centre on the other", {1, 2, 3}, {5, 5, 5}, {0.5f, 0.5f, 0.5f}, {5, 5, 5}, 4},
        {"a gap", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {2.5f, 0, 0}, 0},
        {"far down the track", {4, 0.5f, 4}, {-3, -0.5f, 1875.25f}, {0.6f, 0.4f, 1.2f}, {-2.75f, 0.395f, 1877}, 4},
    };
    for (const BoxPair& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = compare(c.halfA, c.centreA, c.halfB, c.centreB);
        ASSERT_TRUE(out.answered);
        EXPECT_EQ(out.bullet.contacts, c.contacts);
        EXPECT_EQ(out.aligned.bits, out.bullet.bits);
    }
}

// Sizes, places and offsets drawn at random, many of them on a coarse grid so that faces and
// edges meet exactly and the same overlap comes up on two axes.
TEST(AlignedBoxes, ManyPairsGiveBulletsContactsBitForBit) {
    // The fixed seed repeats the pairs within one build. Other compilers may draw others, since
    // the distribution and the order in which arguments are evaluated are left to them.
    std::mt19937 random(7);
    // A quarter of the draws are 0, a quarter go to the nearest 0.25 (1.3 becomes 1.25), the rest
    // stay as they are.
    auto draw = [&random](float scale) {
        const float x = std::uniform_real_distribution<float>(-scale, scale)(random);
        switch (random() % 4) {
            case 0: return 0.0f;
            case 1: return std::round(x * 4) / 4;
            default: return x;
        }
    };
    auto half = [&] {
        // The small addition keeps a size above zero when draw gives 0.
        return btVector3(std::fabs(draw(2)) + 1e-4f, std::fabs(draw(2)) + 1e-4f, std::fabs(draw(2)) + 1e-4f);
    };
    int touching = 0, differing = 0;
    for (int i = 0; i < 50000; ++i) {
        // Far from the origin floats lie further apart, so rounding differs there.
        const float reach = random() % 2 ? 3.0f : 2000.0f;
        const btVector3 halfA = half(), halfB = random() % 4 ? half() : halfA;
        const btVector3 centreA(draw(reach), draw(reach), draw(reach));
        const btVector3 centreB = centreA + btVector3(draw(4), draw(4), draw(4));
        const Outcome out = compare(halfA, centreA, halfB, centreB);
        ASSERT_TRUE(out.answered) << "two unrotated boxes never meet in more than four points";
        if (out.bullet.contacts > 0) ++touching;
        if (out.aligned.bits != out.bullet.bits) ++differing;
    }
    EXPECT_EQ(differing, 0);
    // Guards against an empty pass: pairs that never touch would agree without testing anything.
    EXPECT_GT(touching, 5000);
}

}  // namespace
}  // namespace engine::detail
