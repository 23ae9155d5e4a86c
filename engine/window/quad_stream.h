// Meshes made of quads (the box and the plane) drawn as one stream of world-space vertices
// instead of one instanced draw. A software rasteriser runs its whole vertex pipeline once per
// instance, which for a 24-vertex box costs more than the vertices themselves; placing the
// quads on the CPU turns a batch of thousands of boxes into one plain draw. On the way, the
// quads of a closed mesh that face away from the camera are left out: the rasteriser would
// cull them anyway, after shading their vertices.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/window/primitive_mesh.h"

namespace engine {

// One vertex as the stream's vertex buffer holds it.
struct StreamVertex {
    Vector3 position;  // world space
    Vector3 normal;    // the model matrix applied, not normalised (the fragment stage does that)
    Vector2 uv;
    Color color;
};
static_assert(sizeof(StreamVertex) == 12 * sizeof(float), "uploaded as it is");

class QuadMesh {
public:
    // Nothing unless every four vertices of `mesh` make one flat quad indexed 0 1 2, 0 2 3 from
    // its first vertex, with one normal at all four corners.
    static std::optional<QuadMesh> from(const MeshData& mesh);

    // Appends the quads for every instance, in instance order, four vertices each. With
    // `skipTurnedAway`, a quad whose outer side (the side its normal points to) faces away from
    // `eye` is left out.
    void append(std::span<const DrawInstance> instances, Vector3 eye, bool skipTurnedAway,
                std::vector<StreamVertex>& out) const;

private:
    struct Quad {
        MeshVertex corner[4];
        // +1 where the cross product of the first two edges points the way of the normal, -1
        // where it points against it.
        float windingSide = 1;
    };
    std::vector<Quad> quads_;
};

// Indices 0 1 2, 0 2 3 for each of `quads` quads, the n-th starting at vertex 4n.
std::vector<uint32_t> quadIndices(size_t quads);

}  // namespace engine
