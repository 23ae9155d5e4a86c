/*
 * Stores a widget's triangles and answers what drawing needs to know about them. Geometry arrives
 * through setGeometry or loaded fields, and both paths log the first fault found but keep the data
 * as given. Drawing can therefore meet faulty lists, which is why drawable and vertexColor check
 * their indices themselves.
 */
#include "engine/ui/ui_mesh.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void UiMesh::reflect(TypeBuilder<UiMesh>& type) {
    type.field("vertices", &UiMesh::vertices)
        .field("triangles", &UiMesh::triangles)
        .field("colors", &UiMesh::colors)
        .field("color", &UiMesh::color);
}

namespace {
void reportProblem(const UiMesh& mesh) {
    std::string fault = mesh.problem();
    if (!fault.empty()) Log::write("UiMesh on " + mesh.gameObject().name() + ": " + fault);
}
}  // namespace

void UiMesh::setGeometry(std::vector<Vector2> newVertices, std::vector<int> newTriangles,
                         std::vector<Color> newColors) {
    // The lists are moved in, not copied; the tint in `color` stays as it was.
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    colors = std::move(newColors);
    reportProblem(*this);
}

void UiMesh::onFieldsLoaded() { reportProblem(*this); }

// Stops at the first fault, in the order index count, index range, colour count. An empty colour
// list is no fault, since its vertices count as white.
std::string UiMesh::problem() const {
    if (triangles.size() % 3 != 0)
        return std::to_string(triangles.size()) + " triangle indices is not a whole number of triangles";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    if (!colors.empty() && colors.size() != vertices.size())
        return std::to_string(colors.size()) + " colours for " + std::to_string(vertices.size()) + " vertices";
    return {};
}

Color UiMesh::vertexColor(size_t index) const {
    Color own = index < colors.size() ? colors[index] : Color::white();
    // Multiplied channel by channel: a vertex of (1, 0.5, 0, 1) under a tint of (0.5, 0.5, 0.5, 1)
    // gives (0.5, 0.25, 0, 1).
    return {own.r * color.r, own.g * color.g, own.b * color.b, own.a * color.a};
}

bool UiMesh::drawable(size_t t) const {
    // triangleCount rounds down, so 7 indices make 2 triangles and the leftover index is not read.
    if (t >= triangleCount()) return false;
    for (size_t k = 0; k < 3; ++k) {
        int index = triangles[t * 3 + k];
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
    }
    return true;
}

}  // namespace engine
