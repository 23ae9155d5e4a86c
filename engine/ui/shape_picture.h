// A small picture made of a few flat shapes, drawn through the widget's UiMesh: a form button's
// car, boat or plane. Shapes are in the widget's reference pixels around its pivot, +y up (as
// UiMesh reads them), drawn in order, later ones on top:
//   box      centre `at`, `size`
//   disc     centre `at`, `radius` (a 24-sided polygon)
//   polygon  `points`, convex, in order round the edge
// The mesh is built when the widget is first shown; a shape of an unknown kind or too few points is
// skipped and named in the log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

struct PictureShape {
    std::string kind;
    Vector2 at{0, 0};
    Vector2 size{0, 0};
    float radius = 0;
    std::vector<Vector2> points;
    Color color = Color::white();

    static void reflect(FieldList<PictureShape>& fields);
};

class ShapePicture : public Component {
public:
    std::vector<PictureShape> shapes;

    // Writes the shapes' triangles into the object's UiMesh.
    void build();

    void awake() override { build(); }
    static void reflect(TypeBuilder<ShapePicture>& type);
};

}  // namespace engine
