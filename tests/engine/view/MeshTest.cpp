/*
 * Checks the built-in mesh shapes at each level of detail. One table of shapes and their bounds
 * drives the tests of size, facing and segment counts, so a shape added there is covered by all
 * three. The last test looks at outline normals, which differ from the lighting normals where
 * faces meet at a hard edge.
 */
#include "engine/view/Mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Mesh;
using engine::MeshKind;

// The corners of the box that a shape's vertices must exactly fill, in the mesh's own units.
struct Expected {
    MeshKind kind;
    glm::vec3 min, max;
};

// The sizes are not uniform: cylinder and capsule are 2 high and 1 wide, the quad is 1 by 1 in the
// xy plane, and the plane is 10 by 10 in the xz plane.
const Expected kShapes[] = {
    {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}},
};

TEST(Mesh, PrimitivesHaveTheirNominalSizeAndNamesAtEveryDetail) {
    for (const Expected& e : kShapes)
        for (int detail = 0; detail < Mesh::kDetails; ++detail) {
            const Mesh& m = Mesh::Get(e.kind, detail);
            EXPECT_EQ(m.kind, e.kind);
            glm::vec3 lo(1e9f), hi(-1e9f);
            // The bounds start inside out, so the first vertex replaces both. A mesh without
            // vertices would keep them and fail the checks below.
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(lo[i], e.min[i], 1e-4f) << engine::Name(e.kind) << " detail " << detail;
                EXPECT_NEAR(hi[i], e.max[i], 1e-4f) << engine::Name(e.kind) << " detail " << detail;
            }
            // Name and ParseMeshKind must stay inverse to each other for each listed kind; the
            // check after the loops shows that parsing is case-sensitive.
            EXPECT_EQ(engine::ParseMeshKind(engine::Name(e.kind)), e.kind);
        }
    EXPECT_FALSE(engine::ParseMeshKind("box").has_value());
}

// Back-face culling and lighting both rely on triangles facing out and normals pointing out.
TEST(Mesh, TrianglesAndNormalsFaceOutwardAtEveryDetail) {
    for (const Expected& e : kShapes)
        for (int detail = 0; detail < Mesh::kDetails; ++detail) {
            const Mesh& m = Mesh::Get(e.kind, detail);
            // These are asserts because the loop reads three indices at a time and would run past
            // the end on a partial triangle.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            ASSERT_FALSE(m.indices.empty());
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                const auto& a = m.vertices[m.indices[i]];
                const auto& b = m.vertices[m.indices[i + 1]];
                const auto& c = m.vertices[m.indices[i + 2]];
                // The cross product follows the winding order: swapping two corners flips its sign
                // and fails the checks below. A triangle with no area gives a zero vector and
                // fails too, as the comparison is strict.
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                const glm::vec3 normals = a.normal + b.normal + c.normal;
                ASSERT_GT(glm::dot(face, normals), 0.0f) << engine::Name(e.kind) << " triangle " << i / 3;
                // Flat shapes face their normal; closed shapes face away from their centre.
                if (e.kind != MeshKind::Quad && e.kind != MeshKind::Plane) {
                    const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
                    // This works because the closed shapes are convex and centred on the origin,
                    // so the centroid itself points outward.
                    ASSERT_GT(glm::dot(face, centroid), 0.0f)
                        << engine::Name(e.kind) << " triangle " << i / 3;
                }
            }
            for (const auto& v : m.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                EXPECT_NEAR(glm::length(v.outlineNormal), 1.0f, 1e-4f);
            }
        }
    EXPECT_EQ(Mesh::Get(MeshKind::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
}

// Round shapes lose segments level by level, down to a polygon that still reads as round; flat-sided
// ones are the same at every level.
TEST(Mesh, CoarserDetailsOfRoundShapesHaveFewerSegmentsAndTriangles) {
    for (const Expected& e : kShapes) {
        const Mesh& finest = Mesh::Get(e.kind, 0);
        // Only round shapes report a segment count; flat-sided ones report 0 and must have the
        // same indices at each level.
        const bool round =
            e.kind == MeshKind::Sphere || e.kind == MeshKind::Capsule || e.kind == MeshKind::Cylinder;
        EXPECT_EQ(finest.segments, round ? 24 : 0) << engine::Name(e.kind);
        // Starts at 1 because each level is compared with the one before it.
        for (int detail = 1; detail < Mesh::kDetails; ++detail) {
            const Mesh& coarser = Mesh::Get(e.kind, detail);
            const Mesh& finer = Mesh::Get(e.kind, detail - 1);
            if (!round) {
                EXPECT_EQ(coarser.indices, finest.indices) << engine::Name(e.kind);
                continue;
            }
            EXPECT_LT(coarser.segments, finer.segments) << engine::Name(e.kind);
            // The floor of 8 limits how far a new, coarser level may go.
            EXPECT_GE(coarser.segments, 8) << engine::Name(e.kind);
            EXPECT_LT(coarser.indices.size(), finer.indices.size()) << engine::Name(e.kind);
        }
    }
}

TEST(Mesh, OutlineNormalsAverageTheFacesAtHardEdges) {
    const Mesh& box = Mesh::Get(MeshKind::Box);
    for (const auto& v : box.vertices) {
        // At a box corner three faces meet, and their averaged normal points along the diagonal:
        // for (0.5, 0.5, 0.5) that is about 0.577 on each axis. Both vectors have length 1, so a
        // dot product of 1 means the same direction.
        const glm::vec3 diagonal = glm::normalize(v.position);
        EXPECT_NEAR(glm::dot(v.outlineNormal, diagonal), 1.0f, 1e-4f);
    }
    // A smooth sphere keeps its own normals.
    for (const auto& v : Mesh::Get(MeshKind::Sphere).vertices)
        EXPECT_NEAR(glm::dot(v.outlineNormal, v.normal), 1.0f, 1e-3f);
}

} // namespace
