/*
 * Turns a list of simple shapes into one coloured triangle mesh. Building takes each shape's
 * outline in list order, appends its points and colour to shared lists, cuts it into triangles and
 * hands the lists to the UiMesh on the same object in one call. A shape with an empty outline is
 * logged and skipped, so the others still draw.
 */
#include "engine/ui/shape_picture.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

void PictureShape::reflect(FieldList<PictureShape>& fields) {
    fields.field("kind", &PictureShape::kind)
        .field("at", &PictureShape::at)
        .field("size", &PictureShape::size)
        .field("radius", &PictureShape::radius)
        .field("points", &PictureShape::points)
        .field("color", &PictureShape::color);
}

namespace {
// The outline of a shape, in order round its edge; empty for one that cannot be drawn.
std::vector<Vector2> outlineOf(const PictureShape& s) {
    if (s.kind == "box") {
        Vector2 h = s.size * 0.5f;
        return {s.at + Vector2{-h.x, -h.y}, s.at + Vector2{h.x, -h.y}, s.at + Vector2{h.x, h.y}, s.at + Vector2{-h.x, h.y}};
    }
    if (s.kind == "disc") {
        constexpr int kSides = 24;
        std::vector<Vector2> points;
        // Steps of 15 degrees. Point 0 is not repeated at the end: the fan's last triangle (0, 22,
        // 23) closes the ring.
        for (int i = 0; i < kSides; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kSides;
            points.push_back(s.at + Vector2{std::cos(a), std::sin(a)} * s.radius);
        }
        return points;
    }
    // The points are used as they stand, without adding `at`.
    if (s.kind == "polygon" && s.points.size() >= 3) return s.points;
    return {};
}
}  // namespace

void ShapePicture::build() {
    UiMesh* mesh = gameObject().getComponent<UiMesh>();
    if (!mesh) {
        Log::write("ShapePicture on " + gameObject().name() + " has no UiMesh to draw into");
        return;
    }
    std::vector<Vector2> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::vector<Vector2> outline = outlineOf(shapes[i]);
        if (outline.empty()) {
            Log::write("ShapePicture on " + gameObject().name() + ": shape " + std::to_string(i) + " (" +
                       shapes[i].kind + ") cannot be drawn");
            continue;
        }
        // Indices count from this shape's own first vertex: after a single box, the next shape
        // starts at 4.
        const int first = static_cast<int>(vertices.size());
        for (Vector2 p : outline) {
            vertices.push_back(p);
            colors.push_back(shapes[i].color);
        }
        // A fan from the first corner: a box starting at 0 gives (0, 1, 2) and (0, 2, 3). This
        // fills the outline properly only when it is convex.
        for (int k = 1; k + 1 < static_cast<int>(outline.size()); ++k)
            triangles.insert(triangles.end(), {first, first + k, first + k + 1});
    }
    mesh->setGeometry(std::move(vertices), std::move(triangles), std::move(colors));
}

void ShapePicture::reflect(TypeBuilder<ShapePicture>& type) { type.field("shapes", &ShapePicture::shapes); }

}  // namespace engine
