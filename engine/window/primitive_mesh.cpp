/*
 * Builds indexed triangle lists by walking each shape's surface: flat quads, a side wall with
 * discs, or a grid of rings. The add helpers append to the mesh they are given and count indices
 * from its current vertex total, so one mesh can be joined from several parts. Custom triangles
 * take a separate path in which no vertex is shared.
 */
#include "engine/window/primitive_mesh.h"

#include <cmath>

namespace engine {
namespace {

constexpr int kSegments = 24;  // around cylinders, cones and spheres
constexpr int kRings = 12;     // from pole to pole of a sphere

// Corners go in the order origin, +u, +u+v, +v with indices 0 1 2, 0 2 3. QuadMesh::from accepts
// exactly this layout, so changing the order here makes it refuse the box and the plane.
void addQuad(MeshData& mesh, Vector3 origin, Vector3 uAxis, Vector3 vAxis, Vector3 normal) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({origin, normal, {0, 0}});
    mesh.vertices.push_back({origin + uAxis, normal, {1, 0}});
    mesh.vertices.push_back({origin + uAxis + vAxis, normal, {1, 1}});
    mesh.vertices.push_back({origin + vAxis, normal, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData mesh;
    // Each face seen from outside has u to the right and v up, so textures read the same way.
    addQuad(mesh, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front (-z)
    addQuad(mesh, {0.5f, -0.5f, 0.5f}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // back
    addQuad(mesh, {-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left
    addQuad(mesh, {0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right
    addQuad(mesh, {-0.5f, 0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top
    addQuad(mesh, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    addQuad(mesh, {-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    return mesh;
}

// A disc of `kSegments` around the y axis at height y, facing `up` (+1) or down (-1).
void addDisc(MeshData& mesh, float y, float up) {
    auto centre = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * kPi * i / kSegments;
        mesh.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)},
                                 {0, up, 0},
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    // The rim has kSegments + 1 vertices, the last repeating the first, so centre + 2 + i needs no
    // wrap: for i = 23 it is centre + 25, the final one.
    for (uint32_t i = 0; i < kSegments; ++i)
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
}

// The side of a cylinder (topRadius 0.5) or a cone (topRadius 0).
void addSide(MeshData& mesh, float topRadius) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    float slope = 0.5f - topRadius;  // radius lost over the height of 1
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * kPi * i / kSegments;
        float c = std::cos(a), s = std::sin(a);
        // Perpendicular to the side line. A cone's line runs (-0.5, 1) in radius and height and
        // its normal (1, 0.5), whose dot product is 0; a cylinder's slope of 0 leaves the normal
        // level.
        Vector3 normal = Vector3(c, slope, s).normalized();
        float u = static_cast<float>(i) / kSegments;
        mesh.vertices.push_back({{0.5f * c, -0.5f, 0.5f * s}, normal, {u, 0}});
        mesh.vertices.push_back({{topRadius * c, 0.5f, topRadius * s}, normal, {u, 1}});
    }
    for (uint32_t i = 0; i < kSegments; ++i) {
        // Each column holds a bottom and a top vertex, hence the step of 2. At a cone's tip b + 1
        // and b + 3 coincide, so the first triangle has no area.
        uint32_t b = base + 2 * i;
        mesh.indices.insert(mesh.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
}

MeshData cylinder() {
    MeshData mesh;
    addSide(mesh, 0.5f);
    addDisc(mesh, 0.5f, 1);
    addDisc(mesh, -0.5f, -1);
    return mesh;
}

MeshData cone() {
    MeshData mesh;
    addSide(mesh, 0.0f);
    addDisc(mesh, -0.5f, -1);
    return mesh;
}

MeshData sphere() {
    MeshData mesh;
    for (int ring = 0; ring <= kRings; ++ring) {
        float polar = kPi * ring / kRings;
        for (int i = 0; i <= kSegments; ++i) {
            float a = 2 * kPi * i / kSegments;
            // Ring 0 is the bottom pole because y is -cos(polar), so v rises with height.
            Vector3 n{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
            mesh.vertices.push_back(
                {n * 0.5f, n, {static_cast<float>(i) / kSegments, static_cast<float>(ring) / kRings}});
        }
    }
    for (uint32_t ring = 0; ring < kRings; ++ring)
        for (uint32_t i = 0; i < kSegments; ++i) {
            // A row is kSegments + 1 = 25 vertices long: ring 1, i = 2 gives a = 27 and b = 52,
            // the vertex one ring higher.
            uint32_t a = ring * (kSegments + 1) + i, b = a + kSegments + 1;
            // Counter-clockwise seen from outside, like the box, so back faces can be skipped.
            mesh.indices.insert(mesh.indices.end(), {a, b + 1, b, a, a + 1, b + 1});
        }
    return mesh;
}

}  // namespace

MeshData primitiveMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return box();
        case MeshKind::Plane: return plane();
        case MeshKind::Cylinder: return cylinder();
        case MeshKind::Sphere: return sphere();
        case MeshKind::Cone: return cone();
        // Custom has no shape here and ends in the box below; its own triangles come from
        // customMesh.
        case MeshKind::Custom: break;
    }
    return box();
}

// Each index must lie within `positions`. One or two indices left over at the end are dropped: 8
// indices give two triangles.
MeshData customMesh(const std::vector<Vector3>& positions, const std::vector<int>& indices) {
    MeshData mesh;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = positions[static_cast<size_t>(indices[t + k])];
        Vector3 normal = Vector3::cross(p[1] - p[0], p[2] - p[0]).normalized();
        for (int k = 0; k < 3; ++k) {
            mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({p[k], normal, {p[k].x + 0.5f, p[k].y + 0.5f}});
        }
    }
    return mesh;
}

}  // namespace engine
