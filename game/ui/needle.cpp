/*
 * Derives a swing angle from game time and applies it to the pivot each frame while rotation is
 * enabled. Stop clears the flag before it measures the angle and tells the callback, so a callback
 * that enables rotation again is not overruled.
 */
#include "game/ui/needle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace game {
namespace {
// Signed angle in degrees from `from` to `to`, positive when `axis` sees it counterclockwise.
float signedAngle(engine::Vector3 from, engine::Vector3 to, engine::Vector3 axis) {
    using engine::Vector3;
    float lengths = std::sqrt(Vector3::dot(from, from) * Vector3::dot(to, to));
    float unsignedAngle = 0;
    if (lengths >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        float cosine = std::clamp(Vector3::dot(from, to) / lengths, -1.0f, 1.0f);
        unsignedAngle = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    }
    return Vector3::dot(axis, Vector3::cross(from, to)) < 0 ? -unsignedAngle : unsignedAngle;
}
}  // namespace

void Needle::reflect(engine::TypeBuilder<Needle>& type) {
    type.field("parent", &Needle::parent)
        .field("maxAngle", &Needle::maxAngle)
        .field("rotationSpeed", &Needle::rotationSpeed)
        .field("canRotate", &Needle::canRotate)
        .operation("EnableRotation", &Needle::EnableRotation)
        .operation("Stop", &Needle::Stop);
}
void Needle::start() { canRotate = true; }

// The swing resumes where game time now puts it, not at the angle where it stopped.
void Needle::EnableRotation() { canRotate = true; }

void Needle::update() {
    if (canRotate) Rotate();
}

void Needle::Rotate() {
    engine::GameObject* pivot = parent.get();
    if (!pivot || maxAngle <= 0) return;  // no swing range: fmod would have no meaning
    double t = world().time().gameTime();
    float a = static_cast<float>(std::fmod(t * rotationSpeed, static_cast<double>(maxAngle)));
    if (a < 0) a += maxAngle;
    // Folds the sawtooth into a triangle wave: with maxAngle 90 and speed 45, t = 0 gives m = 90
    // and z = 90, t = 1 gives m = 45 and z = -90, and t = 2 is back at 90.
    float m = std::max(a, maxAngle - a);
    float z = 4 * (m - 0.75f * maxAngle);
    pivot->transform().setLocalRotation(engine::Quaternion::angleAxis(z, {0, 0, 1}));
}

void Needle::Stop() {
    canRotate = false;
    float angle = GetAngle();
    if (onNeedleStopped) onNeedleStopped(angle);
}

float Needle::GetAngle() const {
    engine::GameObject* pivot = parent.get();
    if (!pivot) return 0;
    // Points from the needle to the pivot, so a needle straight above gives s = 90 and, with
    // maxAngle 90, a result of 180 - 90 = 90.
    engine::Vector3 d = pivot->transform().position() - transform().position();
    float length = std::sqrt(engine::Vector3::dot(d, d));
    d = length > 1e-5f ? d * (1.0f / length) : engine::Vector3{0, 0, 0};
    float s = signedAngle({1, 0, 0}, d, {0, 0, -1});
    float r = 2 * maxAngle - s;
    return r == 360 ? 0 : r;
}

}  // namespace game
