// Triangle meshes of the primitive shapes, built once on the CPU. Every primitive fits the unit
// cube centred on the origin: box 1 x 1 x 1, plane 1 x 1 in x-z facing +y, cylinder and cone of
// radius 0.5 and height 1 along y, sphere of radius 0.5.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

MeshData primitiveMesh(MeshKind kind);
// A renderer's custom mesh with flat normals per triangle (positions only are given).
MeshData customMesh(const std::vector<Vector3>& positions, const std::vector<int>& indices);

}  // namespace engine
