// Conversions between our maths types and Bullet's.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace engine::detail {

// Overloads convert field by field in x, y, z (and w) order, so a quaternion keeps w last on both
// sides.
inline btVector3 toBullet(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// btTransform's constructor takes the rotation first, the reverse of this argument order.
inline btTransform toBullet(Vector3 position, Quaternion rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace engine::detail
