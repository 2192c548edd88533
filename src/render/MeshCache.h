#pragma once

#include "engine/view/Mesh.h"
#include "render/Gl.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace render {

class GlState;

// One drawing of a mesh: what the lit shader reads per instance.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    float outline;   // how far the outline pass pushes the surface out; 0 for the surface itself
    float unlit;     // 1 draws the colour as it is
    float clipAbove; // world height above which nothing draws
    float blob;      // 1 fades a Plane into a soft round shadow from its centre
};

// The primitive meshes in GPU buffers, uploaded once, each drawn as many instances in one call.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void Init();
    // Draws `count` instances of the mesh. Surfaces and outlines have their own instance buffers, so
    // a frame fills each once.
    void Draw(GlState& state, engine::MeshKind kind, bool outline, const MeshInstance* instances,
              int count) const;
    // Radius of a sphere around the mesh's origin that holds it.
    float Radius(engine::MeshKind kind) const { return m_entries[static_cast<std::size_t>(kind)].radius; }

    static constexpr std::size_t kKinds = 6;

private:
    struct Entry {
        GLuint vbo = 0, ibo = 0;
        std::array<GLuint, 2> vao{}, instances{}; // surface, outline
        GLsizei count = 0;
        float radius = 0.0f;
    };
    std::array<Entry, kKinds> m_entries{};
};

} // namespace render
