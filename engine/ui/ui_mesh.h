// A widget drawn from its own triangles: the reward wheel's fan of segments, or any shape the
// images cannot make. Vertices are in the widget's reference pixels measured from its pivot,
// with +y pointing up the screen (angles read counterclockwise, as on a drawing), so a point
// at (cos a, sin a) * r lies on a circle of radius r around the pivot. They scale with the
// widget like everything inside it and turn with its rotation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class UiMesh : public Component {
public:
    std::vector<Vector2> vertices;
    std::vector<int> triangles;    // three vertex indices per triangle
    std::vector<Color> colors;     // one per vertex; a vertex without one is white
    Color color = Color::white();  // tints every vertex

    // Replaces the geometry at once and logs what is wrong with it, if anything.
    void setGeometry(std::vector<Vector2> newVertices, std::vector<int> newTriangles, std::vector<Color> newColors);
    // The first fault of the geometry in words, or empty when it draws as authored: a triangle
    // list that is not a multiple of three, an index outside the vertices, a colour count that
    // differs from the vertex count. Faulty triangles are skipped when drawn.
    std::string problem() const;
    // The tinted colour of vertex `index`.
    Color vertexColor(size_t index) const;
    // True when triangle `t` (counting triangles, not indices) names three existing vertices.
    bool drawable(size_t t) const;
    size_t triangleCount() const { return triangles.size() / 3; }

    void onFieldsLoaded() override;
    static void reflect(TypeBuilder<UiMesh>& type);
};

}  // namespace engine
