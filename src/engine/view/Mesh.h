#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The primitive shapes models are built from, with the usual sizes: a unit box, a sphere of diameter 1,
// a cylinder and a capsule 2 high and 1 wide, a unit quad in the x-y plane facing -z, and a 10 × 10
// plane in the x-z plane facing up. All are centred on the origin.
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Quad, Plane };

const char* Name(MeshKind kind);
std::optional<MeshKind> ParseMeshKind(std::string_view name);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // The average normal of every face meeting at this position: an outline pushed out along it has no
    // gaps at hard edges.
    glm::vec3 outlineNormal;
    glm::vec2 uv;
};

// Shared geometry of one primitive. Triangles wind clockwise seen from outside
// (cross(b - a, c - a) points out of the surface).
class Mesh {
public:
    // Levels of detail, 0 the finest. The round shapes (sphere, capsule, cylinder) have fewer segments
    // at each coarser level; the flat-sided ones are the same at every level.
    static constexpr int kDetails = 3;
    static const Mesh& Get(MeshKind kind, int detail = 0);

    MeshKind kind = MeshKind::Box;
    // Segments around a round shape (its silhouette is a polygon of that many sides); 0 for the others.
    int segments = 0;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

} // namespace engine
