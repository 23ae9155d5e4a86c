/*
 * Chooses the camera to draw and supplies its view and projection matrices. The projection takes
 * its vertical angle from verticalFieldOfView, so any widening for narrow views also reaches
 * worldToViewportPoint. Aspect is passed in by the caller on each call and not stored.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Camera* Camera::main() { return World::exists() ? main(World::current()) : nullptr; }

Camera* Camera::main(World& world) {
    Camera* best = nullptr;
    for (Camera* camera : world.componentsOfType<Camera>())
        if (camera->isActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

Matrix4 Camera::viewMatrix() const { return Matrix4::view(transform().position(), transform().rotation()); }

float Camera::verticalFieldOfView(float aspect) const {
    if (minimumHorizontalFieldOfView <= 0 || aspect <= 0) return fieldOfView;
    constexpr float kDegrees = 180.0f / 3.14159265f;
    // Capped below 180 because the tangent of half the angle runs off to infinity there.
    float horizontal = std::min(minimumHorizontalFieldOfView, 179.0f) / kDegrees;
    // A minimum of 60 at aspect 0.5 needs 2 * atan(0.577 / 0.5), about 98 degrees; at aspect 2 it
    // needs about 32, so a fieldOfView of 60 stays.
    float needed = 2 * std::atan(std::tan(horizontal / 2) / aspect) * kDegrees;
    return std::max(fieldOfView, needed);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    return Matrix4::perspective(verticalFieldOfView(aspect), aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(Vector3 world, float aspect) const {
    Vector3 view = viewMatrix().transformPoint(world);
    Vector3 clip = projectionMatrix(aspect).transformPoint(view);
    // x and y go from [-1, 1] to [0, 1]; z comes from view space to stay a distance.
    return {(clip.x + 1) * 0.5f, (clip.y + 1) * 0.5f, view.z};
}

void Camera::reflect(TypeBuilder<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("minimumHorizontalFieldOfView", &Camera::minimumHorizontalFieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth);
}

}  // namespace engine
