/*
 * Recognises meshes laid out as flat quads and turns batches of them into world-space vertices.
 * QuadMesh::from checks the layout once and notes which way each quad winds; append uses that note
 * to drop quads turned from the eye and places the rest; quadIndices makes the indices that fit
 * the result. All of them count on four vertices per quad in the same corner order.
 */
#include "engine/window/quad_stream.h"

#include <cmath>

namespace engine {
namespace {

constexpr uint32_t kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

Vector3 placePoint(const Matrix4& m, Vector3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

Vector3 placeDirection(const Matrix4& m, Vector3 d) {
    return {m.at(0, 0) * d.x + m.at(0, 1) * d.y + m.at(0, 2) * d.z,
            m.at(1, 0) * d.x + m.at(1, 1) * d.y + m.at(1, 2) * d.z,
            m.at(2, 0) * d.x + m.at(2, 1) * d.y + m.at(2, 2) * d.z};
}

// Negative when the matrix mirrors: a scale of (-1, 1, 1) gives -1. Translation plays no part.
float linearPartDeterminant(const Matrix4& m) {
    Vector3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, y{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    return Vector3::dot(Vector3::cross(x, y), z);
}

Vector3 edgeCross(Vector3 p0, Vector3 p1, Vector3 p3) { return Vector3::cross(p1 - p0, p3 - p0); }

}  // namespace

std::optional<QuadMesh> QuadMesh::from(const MeshData& mesh) {
    // A box passes with 24 vertices and 24 / 4 * 6 = 36 indices. An empty mesh passes too and
    // yields a QuadMesh without quads.
    if (mesh.vertices.size() % 4 != 0 || mesh.indices.size() != mesh.vertices.size() / 4 * 6) return std::nullopt;
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] != i / 6 * 4 + kQuadCorners[i % 6]) return std::nullopt;
    QuadMesh result;
    for (size_t first = 0; first < mesh.vertices.size(); first += 4) {
        Quad quad;
        for (int c = 0; c < 4; ++c) quad.corner[c] = mesh.vertices[first + static_cast<size_t>(c)];
        const MeshVertex* v = quad.corner;
        Vector3 across = edgeCross(v[0].position, v[1].position, v[3].position);
        // Without area there is no plane to measure the fourth corner against, so this test must
        // come before normalising.
        if (across.lengthSquared() == 0) return std::nullopt;
        if (std::abs(Vector3::dot(across.normalized(), v[2].position - v[0].position)) > 1e-5f) return std::nullopt;
        for (int c = 1; c < 4; ++c)
            if (!(v[c].normal == v[0].normal)) return std::nullopt;
        // The box's front face gives -1: its edges (1, 0, 0) and (0, 1, 0) cross to (0, 0, 1),
        // while its normal is (0, 0, -1).
        quad.windingSide = Vector3::dot(across, v[0].normal) >= 0 ? 1.0f : -1.0f;
        result.quads_.push_back(quad);
    }
    return result;
}

void QuadMesh::append(std::span<const DrawInstance> instances, Vector3 eye, bool skipTurnedAway,
                      std::vector<StreamVertex>& out) const {
    for (const DrawInstance& instance : instances) {
        const Matrix4& model = instance.model;
        // A mirroring model matrix turns every placed cross product round.
        float mirror = linearPartDeterminant(model) < 0 ? -1.0f : 1.0f;
        for (const Quad& quad : quads_) {
            const MeshVertex* v = quad.corner;
            Vector3 p0 = placePoint(model, v[0].position), p1 = placePoint(model, v[1].position),
                    p3 = placePoint(model, v[3].position);
            if (skipTurnedAway) {
                // The two signs turn the placed cross product to the normal's side, whatever the
                // winding or mirroring. Its length is irrelevant, as only the sign of the dot
                // product counts; a quad seen exactly edge-on gives 0 and is dropped.
                Vector3 outward = edgeCross(p0, p1, p3) * (quad.windingSide * mirror);
                if (Vector3::dot(outward, eye - p0) <= 0) continue;
            }
            // The test needs three corners, so the fourth and the normal are worked out just for
            // quads that stay.
            Vector3 p2 = placePoint(model, v[2].position);
            Vector3 normal = placeDirection(model, v[0].normal);
            out.push_back({p0, normal, v[0].uv, instance.color});
            out.push_back({p1, normal, v[1].uv, instance.color});
            out.push_back({p2, normal, v[2].uv, instance.color});
            out.push_back({p3, normal, v[3].uv, instance.color});
        }
    }
}

std::vector<uint32_t> quadIndices(size_t quads) {
    std::vector<uint32_t> indices(quads * 6);
    // Index 7 belongs to quad 1, corner 1: 7 / 6 * 4 + 1 = 5.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i / 6 * 4 + kQuadCorners[i % 6]);
    return indices;
}

}  // namespace engine
