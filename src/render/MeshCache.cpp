#include "render/MeshCache.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>

namespace render {

MeshCache::~MeshCache() {
    for (Entry& e : m_entries) {
        if (e.vao) glDeleteVertexArrays(1, &e.vao);
        if (e.vbo) glDeleteBuffers(1, &e.vbo);
        if (e.ibo) glDeleteBuffers(1, &e.ibo);
    }
}

void MeshCache::Init() {
    using engine::MeshVertex;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const engine::Mesh& mesh = engine::Mesh::Get(static_cast<engine::MeshKind>(k));
        Entry& e = m_entries[k];
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(MeshVertex, position));
        attribute(1, 3, offsetof(MeshVertex, normal));
        attribute(2, 3, offsetof(MeshVertex, outlineNormal));
        attribute(3, 2, offsetof(MeshVertex, uv));
        glBindVertexArray(0);
        e.count = static_cast<GLsizei>(mesh.indices.size());
        for (const MeshVertex& v : mesh.vertices) e.radius = std::max(e.radius, glm::length(v.position));
    }
}

void MeshCache::Draw(engine::MeshKind kind) const {
    const Entry& e = m_entries[static_cast<std::size_t>(kind)];
    glBindVertexArray(e.vao);
    glDrawElements(GL_TRIANGLES, e.count, GL_UNSIGNED_SHORT, nullptr);
}

} // namespace render
