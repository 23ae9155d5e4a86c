// A perspective camera looking along its object's forward axis (+z). Of the enabled cameras on
// active objects, the one with the highest depth is drawn (the first found wins a tie).
//
// `fieldOfView` is the vertical angle. A narrow (portrait) view would lose the sides of what a
// wide one shows, so `minimumHorizontalFieldOfView` widens the vertical angle until the view is
// at least that wide; 0 leaves the vertical angle alone at every aspect.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/matrix4.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;                  // vertical, degrees
    float minimumHorizontalFieldOfView = 0.0f;  // degrees; 0 = no minimum
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};  // shown where no sky material is set
    float depth = 0.0f;

    // The camera that is drawn in the current world, or nullptr.
    static Camera* main();
    static Camera* main(World& world);

    // The vertical angle drawn at this aspect (width / height), in degrees.
    float verticalFieldOfView(float aspect) const;
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // World point to viewport coordinates: x, y in [0, 1] from the bottom left, z the distance
    // in front of the camera.
    Vector3 worldToViewportPoint(Vector3 world, float aspect) const;

    static void reflect(TypeBuilder<Camera>& type);
};

}  // namespace engine
