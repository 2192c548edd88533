#pragma once

#include "engine/view/Mesh.h"
#include "render/Gl.h"

#include <array>

namespace render {

// The primitive meshes in GPU buffers, uploaded once.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void Init();
    // Binds the mesh's vertex array and draws its triangles.
    void Draw(engine::MeshKind kind) const;
    // Radius of a sphere around the mesh's origin that holds it.
    float Radius(engine::MeshKind kind) const { return m_entries[static_cast<std::size_t>(kind)].radius; }

private:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        float radius = 0.0f;
    };
    std::array<Entry, 6> m_entries{};
};

} // namespace render
