#include "engine/physics/detail/aligned_boxes.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace engine::detail {

namespace {

// A float's bits (std::bit_cast is missing from the browser build's C++ library).
uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Exactly the unit matrix, zeros without sign: what an unrotated object's basis holds.
bool unrotatedBasis(const btMatrix3x3& basis) {
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (bitsOf(basis[row][column]) != bitsOf(row == column ? 1.0f : 0.0f)) return false;
    return true;
}

bool finiteVector(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// 1 where an unrotated basis has a one, 0 elsewhere.
float unitEntry(int row, int column) { return row == column ? 1.0f : 0.0f; }

// Clips a quad (four x,y corners) to the rectangle |x| < half[0], |y| < half[1], one side at a
// time: x low, x high, y low, y high, each corner kept or an edge cut where it crosses. Stops at
// eight corners. Returns the number of corners written to `out`.
int clipQuadToRect(const float half[2], const float quad[8], float out[16]) {
    float first[16], second[16];
    const float* in = quad;
    float* to = first;
    int count = 4;
    for (int axis = 0; axis < 2; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            int made = 0;
            for (int i = 0; i < count; ++i) {
                const float* at = in + 2 * i;
                const float* next = i + 1 < count ? at + 2 : in;
                const bool inside = side * at[axis] < half[axis];
                if (inside) {
                    to[2 * made] = at[0];
                    to[2 * made + 1] = at[1];
                    if (++made == 8) return std::memcpy(out, to, sizeof(float) * 16), 8;
                }
                if (inside != (side * next[axis] < half[axis])) {
                    to[2 * made + 1 - axis] = at[1 - axis] + (next[1 - axis] - at[1 - axis]) / (next[axis] - at[axis]) *
                                                                 (side * half[axis] - at[axis]);
                    to[2 * made + axis] = side * half[axis];
                    if (++made == 8) return std::memcpy(out, to, sizeof(float) * 16), 8;
                }
            }
            in = to;
            count = made;
            to = to == first ? second : first;
        }
    std::memcpy(out, in, sizeof(float) * 2 * count);
    return count;
}

}  // namespace

bool alignedBoxContacts(const btVector3& centreA, const btVector3& halfA, const btVector3& centreB,
                        const btVector3& halfB, btDiscreteCollisionDetectorInterface::Result& result) {
    if (!finiteVector(centreA) || !finiteVector(centreB) || !finiteVector(halfA) || !finiteVector(halfB)) return false;
    // Bullet's test takes full sizes and halves them.
    const btVector3 sizeA = 2.f * halfA, sizeB = 2.f * halfB;
    float a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = sizeA[i] * 0.5f;
        b[i] = sizeB[i] * 0.5f;
    }
    const btVector3 apart = centreB - centreA;

    // The face axis of least overlap (the first of equals) gives the normal; any gap, no contact.
    float overlap = -FLT_MAX;
    int k = -1;
    bool flip = false;
    for (int i = 0; i < 3; ++i) {
        const float s = std::fabs(apart[i]) - (a[i] + b[i]);
        if (s > 0) return true;
        if (s > overlap) {
            overlap = s;
            k = i;
            flip = apart[i] < 0;
        }
    }
    if (k < 0) return true;
    float normal[3];
    for (int i = 0; i < 3; ++i) normal[i] = flip ? -unitEntry(i, k) : unitEntry(i, k);

    // A's face on that axis is the reference face, B's facing face the incident one; u and v are
    // the other two axes, in order.
    const int u = k == 0 ? 1 : 0, v = k == 2 ? 1 : 2;
    float centre[3];  // of B's incident face, from A's centre
    for (int i = 0; i < 3; ++i)
        centre[i] =
            flip ? centreB[i] - centreA[i] + b[k] * unitEntry(i, k) : centreB[i] - centreA[i] - b[k] * unitEntry(i, k);
    const float cu = centre[0] * unitEntry(0, u) + centre[1] * unitEntry(1, u) + centre[2] * unitEntry(2, u);
    const float cv = centre[0] * unitEntry(0, v) + centre[1] * unitEntry(1, v) + centre[2] * unitEntry(2, v);
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1;  // B's face axes on A's
    const float k1 = m11 * b[u], k2 = m21 * b[u], k3 = m12 * b[v], k4 = m22 * b[v];
    const float quad[8] = {cu - k1 - k3, cv - k2 - k4, cu - k1 + k3, cv - k2 + k4,
                           cu + k1 + k3, cv + k2 + k4, cu + k1 - k3, cv + k2 - k4};
    const float rect[2] = {a[u], a[v]};
    float corners[16];
    const int n = clipQuadToRect(rect, quad, corners);
    if (n < 1) return true;

    const float det = 1.f / (m11 * m22 - m12 * m21);
    m11 *= det;
    m12 *= det;
    m21 *= det;
    m22 *= det;
    float point[3 * 8], depth[8];
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        const float du = corners[j * 2] - cu, dv = corners[j * 2 + 1] - cv;
        const float ku = m22 * du - m12 * dv;
        const float kv = -m21 * du + m11 * dv;
        float* p = point + kept * 3;
        for (int i = 0; i < 3; ++i) p[i] = centre[i] + ku * unitEntry(i, u) + kv * unitEntry(i, v);
        depth[kept] = a[k] - (normal[0] * p[0] + normal[1] * p[1] + normal[2] * p[2]);
        if (depth[kept] >= 0) ++kept;
    }
    if (kept < 1) return true;
    if (kept > 4) return false;  // Bullet culls to four; its own test does that

    const btVector3 towardA = -btVector3(normal[0], normal[1], normal[2]);
    for (int j = 0; j < kept; ++j) {
        btVector3 world;
        for (int i = 0; i < 3; ++i) world[i] = point[j * 3 + i] + centreA[i];
        result.addContactPoint(towardA, world, -depth[j]);
    }
    return true;
}

AlignedBoxesAlgorithm::AlignedBoxesAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

AlignedBoxesAlgorithm::~AlignedBoxesAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void AlignedBoxesAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    if (!manifold_) return;
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    result->setPersistentManifold(manifold_);
    const btTransform& a = body0->getWorldTransform();
    const btTransform& b = body1->getWorldTransform();
    if (!unrotatedBasis(a.getBasis()) || !unrotatedBasis(b.getBasis()) ||
        !alignedBoxContacts(a.getOrigin(), box0->getHalfExtentsWithMargin(), b.getOrigin(),
                            box1->getHalfExtentsWithMargin(), *result)) {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = a;
        input.m_transformB = b;
        btBoxBoxDetector detector(box0, box1);
        detector.getClosestPoints(input, *result, dispatchInfo.m_debugDraw);
    }
    if (ownManifold_) result->refreshContactPoints();
}

void AlignedBoxesAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* AlignedBoxesAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(AlignedBoxesAlgorithm));
    return new (memory) AlignedBoxesAlgorithm(info, body0, body1);
}

}  // namespace engine::detail
