/*
 * Builds the primitive meshes in code and hands them out as shared, read-only geometry. The first
 * call to Mesh::Get fills a table of every kind at every detail; later calls only index it. Build
 * picks a shape function, which adds vertices and faces through Builder, and Builder turns each
 * triangle to face outward. Finish runs last, because outline normals depend on the vertices of
 * every face that meets at a position.
 */
#include "engine/view/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Round shapes at each detail: segments around (a multiple of four, so the shape reaches its full
// width on both axes), latitude rings pole to pole (even, so a capsule splits at its equator). The
// finest is the close-up's; the others serve what is small on the screen.
struct Roundness {
    int segments, rings;
};
constexpr std::array<Roundness, Mesh::kDetails> kRoundness = {{{24, 16}, {16, 10}, {12, 6}}};

class Builder {
public:
    explicit Builder(Mesh& mesh) : m_mesh(mesh) {}

    std::uint16_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        // The normal stands in as the outline normal until Finish replaces it.
        m_mesh.vertices.push_back({p, n, n, uv});
        // Indices are 16 bits wide, so a mesh must stay within 65536 vertices. The largest here is
        // the finest capsule: 18 rings of 25 vertices, 450 in all.
        return static_cast<std::uint16_t>(m_mesh.vertices.size() - 1);
    }

    // Winds the triangle so that it faces `outward`.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const glm::vec3& outward) {
        // The cross product gives the direction the corners face in the order given, and its
        // length is twice the triangle's area. A negative dot with `outward` means the order is
        // backwards, and swapping two corners reverses it. Callers can therefore pass corners in
        // either order, but `outward` must not be zero or lie in the triangle's plane.
        const auto& v = m_mesh.vertices;
        const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(n, n) < 1e-12f) return; // degenerate (a pole)
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
    }

    // A quad a-b-c-d around its edge, facing `outward`.
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, const glm::vec3& outward) {
        // Splits along the a-c diagonal. Next to a pole two corners coincide, so one half is
        // dropped as degenerate and the other remains, giving one triangle per segment.
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    // Joins consecutive rings of `count + 1` vertices (the seam vertex repeated), smooth normals.
    void Strip(std::uint16_t ringA, std::uint16_t ringB, int count) {
        const auto& v = m_mesh.vertices;
        for (int i = 0; i < count; ++i) {
            const auto a = static_cast<std::uint16_t>(ringA + i),
                       b = static_cast<std::uint16_t>(ringA + i + 1);
            const auto c = static_cast<std::uint16_t>(ringB + i + 1),
                       d = static_cast<std::uint16_t>(ringB + i);
            // The summed corner normals point away from the surface, which is enough to choose the
            // winding of both triangles; the length does not matter.
            const glm::vec3 out = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
            Quad(a, b, c, d, out);
        }
    }

    void Finish() {
        auto& v = m_mesh.vertices;
        // Outline normals: average the face normals that meet at one position.
        for (MeshVertex& a : v) {
            // Each distinct normal counts once per position. On a cylinder's rim the seam holds
            // the side normal twice and the cap normal once; counting both copies would tilt the
            // outline towards the side there and nowhere else. At a box corner the normals x, y
            // and z give about (0.58, 0.58, 0.58).
            glm::vec3 sum(0.0f);
            int count = 0;
            for (const MeshVertex& b : v) {
                // Positions are compared with a tolerance (a distance of 0.00001), since the sine
                // of a full turn is not exactly 0 in floats and the two seam vertices differ
                // slightly.
                if (glm::dot(a.position - b.position, a.position - b.position) > 1e-10f) continue;
                bool seen = false;
                for (const MeshVertex& c : v) {
                    if (&c == &b) break;
                    if (glm::dot(a.position - c.position, a.position - c.position) <= 1e-10f &&
                        glm::dot(b.normal - c.normal, b.normal - c.normal) < 1e-6f) {
                        seen = true;
                        break;
                    }
                }
                if (!seen) {
                    sum += b.normal;
                    ++count;
                }
            }
            // Normals that cancel out have no direction to normalize, so the vertex keeps its own.
            a.outlineNormal = count > 0 && glm::dot(sum, sum) > 1e-12f ? glm::normalize(sum) : a.normal;
        }
    }

private:
    Mesh& m_mesh;
};

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not carry flat normals.
void BuildBox(Builder& b) {
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // `u` must be perpendicular to `n`, or the cross product below would be zero: y serves the
        // side faces, x the top and bottom. For n = (1, 0, 0), u is y and w is z.
        const glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const auto v0 = b.Vertex(c - u * 0.5f - w * 0.5f, n, {0, 0});
        const auto v1 = b.Vertex(c + u * 0.5f - w * 0.5f, n, {1, 0});
        const auto v2 = b.Vertex(c + u * 0.5f + w * 0.5f, n, {1, 1});
        const auto v3 = b.Vertex(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.Quad(v0, v1, v2, v3, n);
    }
}

// A ring of vertices at latitude `lat` (radians) of a sphere of radius 0.5 raised by `lift`.
std::uint16_t Ring(Builder& b, int segments, float lat, float lift, float v) {
    std::uint16_t first = 0;
    // One vertex more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam. Strip relies on these indices being
    // consecutive.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float lon = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        const auto id = b.Vertex(n * 0.5f + glm::vec3(0, lift, 0), n, {u, v});
        if (i == 0) first = id;
    }
    return first;
}

// Latitude rings from the south pole to the north pole; a capsule splits them at the equator.
void BuildRounded(Builder& b, Roundness round, float halfBody) {
    const int segments = round.segments, rings = round.rings;
    std::uint16_t previous = 0;
    bool havePrevious = false;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float lat = -kPi / 2 + kPi * v;
        // The equator ring is laid twice, at the bottom and the top of the straight body, and the
        // strip between them is the body. With 16 rings this is r = 8, so a ring has already been
        // built and `previous` is valid. Both copies share one v, so the texture does not advance
        // along the body.
        if (halfBody > 0.0f && r == rings / 2) {
            const std::uint16_t low = Ring(b, segments, 0.0f, -halfBody, v);
            b.Strip(previous, low, segments);
            previous = Ring(b, segments, 0.0f, halfBody, v);
            b.Strip(low, previous, segments);
            continue;
        }
        // The southern half moves down and the northern half up by halfBody. For the capsule 0.5
        // plus the radius of 0.5 reaches y = -1 and 1; for the sphere the lift is zero.
        const std::uint16_t ring = Ring(b, segments, lat, lat < 0.0f ? -halfBody : halfBody, v);
        if (havePrevious) b.Strip(previous, ring, segments);
        previous = ring;
        havePrevious = true;
    }
}

void BuildCylinder(Builder& b, int segments) {
    const auto around = [segments](int i) { return static_cast<float>(i) / static_cast<float>(segments); };
    const auto longitude = [segments](int i) {
        return 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    };
    std::uint16_t rings[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i <= segments; ++i) {
            const float lon = longitude(i);
            const glm::vec3 n(std::sin(lon), 0.0f, std::cos(lon));
            const auto id = b.Vertex(n * 0.5f + glm::vec3(0, y, 0), n, {around(i), 0.5f + y * 0.5f});
            if (i == 0) rings[side] = id;
        }
    }
    b.Strip(rings[0], rings[1], segments);
    // The caps repeat the rim positions with vertices of their own, since the side's normals point
    // sideways and would shade the flat ends as if they were round.
    for (int side = 0; side < 2; ++side) {
        const glm::vec3 n(0.0f, side == 0 ? -1.0f : 1.0f, 0.0f);
        const auto centre = b.Vertex(n, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const float lon = longitude(i);
            const glm::vec3 e(std::sin(lon), 0.0f, std::cos(lon));
            b.Vertex(e * 0.5f + n, n, {0.5f + e.x * 0.5f, 0.5f + e.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint16_t>(centre + 1 + i);
            // The rim vertices follow the centre directly, and the modulo closes the circle: with
            // 24 segments, the last triangle joins centre + 24 to centre + 1. No seam vertex is
            // needed, as the cap's texture is mapped as a disc.
            const auto c = static_cast<std::uint16_t>(centre + 1 + (i + 1) % segments);
            b.Triangle(centre, a, c, n);
        }
    }
}

// A flat rectangle spanning `u` and `w` around the origin, facing `n`.
void BuildFlat(Builder& b, const glm::vec3& u, const glm::vec3& w, const glm::vec3& n) {
    const auto v0 = b.Vertex(-u - w, n, {0, 0});
    const auto v1 = b.Vertex(u - w, n, {1, 0});
    const auto v2 = b.Vertex(u + w, n, {1, 1});
    const auto v3 = b.Vertex(-u + w, n, {0, 1});
    b.Quad(v0, v1, v2, v3, n);
}

Mesh Build(MeshKind kind, int detail) {
    Mesh mesh;
    mesh.kind = kind;
    const Roundness round = kRoundness[static_cast<std::size_t>(detail)];
    const bool roundShape =
        kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
    // Get also reads the 0 as a sign that the shape is the same at every detail.
    mesh.segments = roundShape ? round.segments : 0;
    Builder b(mesh);
    switch (kind) {
    case MeshKind::Box:
        BuildBox(b);
        break;
    case MeshKind::Sphere:
        BuildRounded(b, round, 0.0f);
        break;
    case MeshKind::Capsule:
        BuildRounded(b, round, 0.5f);
        break;
    case MeshKind::Cylinder:
        BuildCylinder(b, round.segments);
        break;
    case MeshKind::Quad:
        BuildFlat(b, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        break;
    case MeshKind::Plane:
        BuildFlat(b, {5.0f, 0, 0}, {0, 0, 5.0f}, {0, 1, 0});
        break;
    }
    b.Finish();
    return mesh;
}

// Must keep the order of MeshKind: names are looked up by enum value, and a position found here is
// cast back to one. The length also sets how many kinds Get builds.
constexpr std::array<const char*, 6> kNames = {"Box", "Sphere", "Cylinder", "Capsule", "Quad", "Plane"};

} // namespace

const char* Name(MeshKind kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

// The match is exact, including case: "box" gives no kind.
std::optional<MeshKind> ParseMeshKind(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<MeshKind>(i);
    return std::nullopt;
}

const Mesh& Mesh::Get(MeshKind kind, int detail) {
    // Built once, on first use. Detail 0 comes first for each kind, because the flat-sided shapes
    // copy it for the coarser levels instead of being built again.
    static const std::array<std::array<Mesh, kDetails>, kNames.size()> meshes = [] {
        std::array<std::array<Mesh, kDetails>, kNames.size()> all;
        for (std::size_t k = 0; k < all.size(); ++k)
            for (int d = 0; d < kDetails; ++d)
                all[k][static_cast<std::size_t>(d)] =
                    d > 0 && all[k][0].segments == 0 ? all[k][0] : Build(static_cast<MeshKind>(k), d);
        return all;
    }();
    // Details out of range are clamped, so -1 gives the finest mesh and 7 the coarsest; `kind` is
    // not checked.
    return meshes[static_cast<std::size_t>(kind)]
                 [static_cast<std::size_t>(std::clamp(detail, 0, kDetails - 1))];
}

} // namespace engine
