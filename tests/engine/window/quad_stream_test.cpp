// Quads placed in the world on the CPU: which meshes qualify, which faces a camera gets, and
// that the placed vertices are those the model matrix gives.
#include "engine/window/quad_stream.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// QuadMesh::from gives an empty result for a mesh it can't stream. The three altered planes each
// break one condition and keep the others, so each check is tested by itself.
TEST(QuadStream, OnlyMeshesMadeOfFlatQuadsAreStreamed) {
    EXPECT_TRUE(QuadMesh::from(primitiveMesh(MeshKind::Box)));
    EXPECT_TRUE(QuadMesh::from(primitiveMesh(MeshKind::Plane)));
    for (MeshKind round : {MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone})
        EXPECT_FALSE(QuadMesh::from(primitiveMesh(round))) << static_cast<int>(round);

    MeshData reordered = primitiveMesh(MeshKind::Plane);
    // Only the index order changes; the four corners and their normals stay as they were.
    std::swap(reordered.indices[1], reordered.indices[2]);
    EXPECT_FALSE(QuadMesh::from(reordered)) << "indices that are not the quad pattern";
    MeshData bent = primitiveMesh(MeshKind::Plane);
    // Lifts one corner out of the plane while the normals still agree, so only a check of
    // positions can reject it.
    bent.vertices[2].position.y += 0.5f;
    EXPECT_FALSE(QuadMesh::from(bent)) << "a quad that is not flat";
    MeshData twoNormals = primitiveMesh(MeshKind::Plane);
    twoNormals.vertices[3].normal = {1, 0, 0};
    EXPECT_FALSE(QuadMesh::from(twoNormals)) << "a quad with more than one normal";
}

TEST(QuadStream, AClosedBoxGivesOnlyTheFacesTurnedToTheEye) {
    QuadMesh box = *QuadMesh::from(primitiveMesh(MeshKind::Box));
    struct Case {
        Vector3 scale, euler, eye;
        size_t quads;
        const char* what;
    };
    // Outside a box, the eye sees one face for each axis on which it lies beyond the box: one
    // straight ahead, three from a corner, none from inside. The mirrored cases reverse the corner
    // order, so a facing test that relied on that order alone would keep the wrong faces.
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, {0, 0, -10}, 1, "straight in front"},
        {{1, 1, 1}, {0, 0, 0}, {-10, 10, -10}, 3, "above, to the front left"},
        {{1, 1, 1}, {0, 0, 0}, {0.1f, 0, 0}, 0, "inside"},
        {{2, 0.5f, 3}, {0, 90, 0}, {10, 0, 0}, 1, "stretched and turned"},
        {{-1, 1, 1}, {0, 0, 0}, {10, 0, 0}, 1, "mirrored in x, seen from +x"},
        {{-1, -1, -1}, {20, 30, 0}, {-9, 8, -5}, 3, "mirrored through its centre and tipped"},
    };
    for (const Case& c : cases) {
        Matrix4 model = Matrix4::trs({0, 0, 0}, Quaternion::euler(c.euler.x, c.euler.y, c.euler.z), c.scale);
        DrawInstance instance{model, Color(0.2f, 0.4f, 0.6f, 1)};
        std::vector<StreamVertex> out;
        box.append(std::span(&instance, 1), c.eye, true, out);
        // Each kept quad adds four vertices, so three faces give 12.
        ASSERT_EQ(out.size(), c.quads * 4) << c.what;
        for (const StreamVertex& v : out) {
            // A positive dot product means the eye is on the side the normal points to. For the
            // inside case there are no vertices and the loop does nothing.
            EXPECT_GT(Vector3::dot(v.normal, c.eye - v.position), 0) << c.what << ": a face turned away was kept";
            EXPECT_EQ(v.color, instance.color) << c.what;
        }
        std::vector<StreamVertex> all;
        box.append(std::span(&instance, 1), c.eye, false, all);
        // Six faces of four vertices make 24, wherever the eye is.
        EXPECT_EQ(all.size(), 24u) << c.what << ": every face when none are skipped";
    }
}

TEST(QuadStream, PlacedVerticesAreTheModelMatrixAppliedToTheMeshInInstanceOrder) {
    MeshData plane = primitiveMesh(MeshKind::Plane);
    QuadMesh quads = *QuadMesh::from(plane);
    // One instance is rotated and unevenly scaled, the other mirrored in z, and their colours
    // differ, so swapped instances would show up.
    std::vector<DrawInstance> instances = {
        {Matrix4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 1, 4}), Color(1, 0, 0, 1)},
        {Matrix4::trs({-5, 0, 7}, Quaternion::identity(), {1, 1, -1}), Color(0, 1, 0, 0.5f)},
    };
    std::vector<StreamVertex> out;
    // Skipping is off, so the eye position has no effect on the count.
    quads.append(instances, {0, 100, 0}, false, out);
    // Stops the test here if the count is wrong, because the loop below indexes up to out[7].
    ASSERT_EQ(out.size(), 8u);
    for (size_t i = 0; i < instances.size(); ++i)
        for (size_t c = 0; c < 4; ++c) {
            const StreamVertex& v = out[i * 4 + c];
            const Matrix4& m = instances[i].model;
            Vector3 expected = m.transformPoint(plane.vertices[c].position);
            EXPECT_NEAR(Vector3::distance(v.position, expected), 0, 1e-5f) << i << " " << c;
            // The plane faces +y: its placed normal is the matrix's second column.
            Vector3 placedNormal{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
            // Both instances have a y scale of 1, so this column has unit length and can be
            // compared with the normal directly.
            EXPECT_NEAR(Vector3::distance(v.normal, placedNormal), 0, 1e-5f) << i << " " << c;
            EXPECT_EQ(v.uv, plane.vertices[c].uv);
            EXPECT_EQ(v.color, instances[i].color);
        }
    // Each quad is two triangles sharing its first and third corners, and the second quad repeats
    // the pattern with 4 added.
    EXPECT_EQ(quadIndices(2), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

}  // namespace
}  // namespace engine
