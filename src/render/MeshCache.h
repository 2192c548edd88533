#pragma once

#include "engine/view/Mesh.h"
#include "render/Gl.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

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

// The primitive meshes at each level of detail in GPU buffers, uploaded once, each drawn as many
// instances in one call. The n-th draw of a mesh in a frame takes the n-th instance buffer of that
// mesh, and only the instances that differ from what the buffer holds since the last frame are sent:
// scenery that does not move costs no upload.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void Init();
    // A new frame's draws take the instance buffers from the first again.
    void BeginFrame();
    // Draws `count` instances of the mesh at its level of detail. Surfaces and outlines have their own
    // instance buffers.
    void Draw(GlState& state, engine::MeshKind kind, int detail, bool outline, const MeshInstance* instances,
              int count);
    // Radius of a sphere around the mesh's origin that holds it.
    float Radius(engine::MeshKind kind) const { return m_radius[static_cast<std::size_t>(kind)]; }
    // The coarsest level of detail whose silhouette keeps within a fraction of a pixel of the true
    // shape, for a mesh whose bounding sphere has this radius on the screen (pixels).
    int DetailFor(engine::MeshKind kind, float pixelRadius) const;

    static constexpr std::size_t kKinds = 6;
    // How far (pixels) a coarser silhouette may fall inside the round shape's outline.
    static constexpr float kMaxSilhouetteError = 0.5f;

private:
    struct InstanceBuffer {
        GLuint vao = 0, buffer = 0;
        std::size_t capacity = 0;       // instances the GPU buffer has room for
        std::vector<MeshInstance> held; // what it holds
    };
    struct Entry {
        GLuint vbo = 0, ibo = 0;
        GLsizei count = 0;
        float largestRadius = 0.0f; // pixels of bounding radius up to which this level serves
        std::array<std::vector<InstanceBuffer>, 2> buffers; // surface, outline
        std::array<std::size_t, 2> used{};                  // this frame's draws of each
    };
    void MakeVertexArray(const Entry& e, InstanceBuffer& b) const;

    std::array<std::array<Entry, engine::Mesh::kDetails>, kKinds> m_entries{};
    std::array<float, kKinds> m_radius{};
};

} // namespace render
