#include "render/MeshCache.h"

#include "render/GlState.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstddef>

namespace render {

MeshCache::~MeshCache() {
    for (Entry& e : m_entries) {
        glDeleteVertexArrays(2, e.vao.data());
        glDeleteBuffers(2, e.instances.data());
        if (e.vbo) glDeleteBuffers(1, &e.vbo);
        if (e.ibo) glDeleteBuffers(1, &e.ibo);
    }
}

void MeshCache::Init() {
    using engine::MeshVertex;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const engine::Mesh& mesh = engine::Mesh::Get(static_cast<engine::MeshKind>(k));
        Entry& e = m_entries[k];
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glGenVertexArrays(2, e.vao.data());
        glGenBuffers(2, e.instances.data());
        for (std::size_t pass = 0; pass < 2; ++pass) {
            glBindVertexArray(e.vao[pass]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
            if (pass == 0)
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                             mesh.indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            const auto vertex = [](GLuint index, GLint size, std::size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                      reinterpret_cast<void*>(offset));
            };
            vertex(0, 3, offsetof(MeshVertex, position));
            vertex(1, 3, offsetof(MeshVertex, normal));
            vertex(2, 3, offsetof(MeshVertex, outlineNormal));
            glBindBuffer(GL_ARRAY_BUFFER, e.instances[pass]);
            const auto instance = [](GLuint index, GLint size, std::size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(offset));
                glVertexAttribDivisor(index, 1);
            };
            for (GLuint column = 0; column < 4; ++column)
                instance(3 + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
            for (GLuint column = 0; column < 3; ++column)
                instance(7 + column, 3, offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3));
            instance(10, 4, offsetof(MeshInstance, color));
            instance(11, 4, offsetof(MeshInstance, outline));
        }
        glBindVertexArray(0);
        e.count = static_cast<GLsizei>(mesh.indices.size());
        for (const MeshVertex& v : mesh.vertices) e.radius = std::max(e.radius, glm::length(v.position));
    }
}

void MeshCache::Draw(GlState& state, engine::MeshKind kind, bool outline, const MeshInstance* instances,
                     int count) const {
    if (count <= 0) return;
    const Entry& e = m_entries[static_cast<std::size_t>(kind)];
    const std::size_t pass = outline ? 1 : 0;
    state.BufferData(e.instances[pass], instances, sizeof(MeshInstance) * static_cast<std::size_t>(count),
                     GL_STREAM_DRAW);
    state.BindVertexArray(e.vao[pass]);
    state.DrawElementsInstanced(GL_TRIANGLES, e.count, GL_UNSIGNED_SHORT, count);
}

} // namespace render
