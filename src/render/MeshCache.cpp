/*
 * Keeps the meshes and their per-instance data on the GPU and draws them instanced. Init uploads
 * vertices and indices with raw GL calls; Draw later sends instance data and draws through
 * GlState. Each instance buffer has its own vertex array and a CPU copy of its contents, which
 * Draw compares with the new instances to send only the changed spans. BeginFrame has to run
 * before each frame's draws, so that the same draw meets the same buffer again and finds little to
 * send.
 */
#include "render/MeshCache.h"

#include "render/GlState.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace render {

// Needs the GL context current once Init has run. Before that there are no buffers and the names
// are 0, so no GL call is made.
MeshCache::~MeshCache() {
    for (auto& details : m_entries)
        for (Entry& e : details) {
            for (auto& pass : e.buffers)
                for (InstanceBuffer& b : pass) {
                    glDeleteVertexArrays(1, &b.vao);
                    glDeleteBuffers(1, &b.buffer);
                }
            if (e.vbo) glDeleteBuffers(1, &e.vbo);
            if (e.ibo) glDeleteBuffers(1, &e.ibo);
        }
}

// Needs a current GL context and is meant to run once, as it overwrites the buffer names. It binds
// behind GlState's back, so it belongs before GlState::BeginFrame.
void MeshCache::Init() {
    using engine::MeshVertex;
    for (std::size_t k = 0; k < m_entries.size(); ++k)
        for (int d = 0; d < engine::Mesh::kDetails; ++d) {
            const engine::Mesh& mesh = engine::Mesh::Get(static_cast<engine::MeshKind>(k), d);
            Entry& e = m_entries[k][static_cast<std::size_t>(d)];
            glGenBuffers(1, &e.vbo);
            glGenBuffers(1, &e.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            e.count = static_cast<GLsizei>(mesh.indices.size());
            // A polygon of n sides inside a circle of radius r falls short of it by r (1 - cos(pi / n)).
            e.largestRadius =
                mesh.segments > 0
                    ? kMaxSilhouetteError / (1.0f - std::cos(3.14159265f / static_cast<float>(mesh.segments)))
                    : 0.0f;
            // The finest level alone gives the bounding radius: the greatest distance of a vertex
            // from the origin.
            if (d == 0)
                for (const MeshVertex& v : mesh.vertices)
                    m_radius[k] = std::max(m_radius[k], glm::length(v.position));
            // Gives both passes a first instance buffer, which the index upload below relies on.
            for (auto& pass : e.buffers) MakeVertexArray(e, pass.emplace_back());
            // The index buffer fills inside a vertex array that holds it.
            glBindVertexArray(e.buffers[0][0].vao);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            glBindVertexArray(0);
        }
}

// An attribute pointer captures the array buffer bound at the time of the call, so the mesh
// attributes are set while the vertex buffer is bound and the instance attributes after the switch
// to b.buffer. The element buffer binding is stored in the vertex array, so that array must be
// bound first.
void MeshCache::MakeVertexArray(const Entry& e, InstanceBuffer& b) const {
    using engine::MeshVertex;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.buffer);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    const auto vertex = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offset));
    };
    vertex(0, 3, offsetof(MeshVertex, position));
    vertex(1, 3, offsetof(MeshVertex, normal));
    vertex(2, 3, offsetof(MeshVertex, outlineNormal));
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    const auto instance = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(index, 1);
    };
    // A matrix takes one attribute per column: locations 3 to 6 for the model, then 7 to 9 for the
    // normal matrix.
    for (GLuint column = 0; column < 4; ++column)
        instance(3 + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    for (GLuint column = 0; column < 3; ++column)
        instance(7 + column, 3, offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3));
    instance(10, 4, offsetof(MeshInstance, color));
    // Reads outline, unlit, clipAbove and blob as one vector of four, so these fields must stay
    // adjacent and in this order.
    instance(11, 4, offsetof(MeshInstance, outline));
    glBindVertexArray(0);
}

void MeshCache::BeginFrame() {
    for (auto& details : m_entries)
        for (Entry& e : details) e.used = {};
}

// Tries the coarsest level first. A level of 8 segments serves up to 0.5 / (1 - cos(pi / 8)),
// about 6.6 pixels, and one of 16 up to about 26, so a radius of 10 skips the first and takes the
// second. Levels without segments have a limit of 0 and are passed over; level 0 is the fallback.
int MeshCache::DetailFor(engine::MeshKind kind, float pixelRadius) const {
    const auto& details = m_entries[static_cast<std::size_t>(kind)];
    for (int d = engine::Mesh::kDetails - 1; d > 0; --d)
        if (const float largest = details[static_cast<std::size_t>(d)].largestRadius;
            largest > 0.0f && pixelRadius <= largest)
            return d;
    return 0;
}

void MeshCache::Draw(GlState& state, engine::MeshKind kind, int detail, bool outline,
                     const MeshInstance* instances, int count) {
    if (count <= 0) return;
    Entry& e = m_entries[static_cast<std::size_t>(kind)][static_cast<std::size_t>(detail)];
    const std::size_t pass = outline ? 1 : 0;
    auto& buffers = e.buffers[pass];
    // More draws than in any frame before: add a buffer. This may move the vector's elements, so b
    // is taken only afterwards. MakeVertexArray leaves other objects bound than GlState believes,
    // hence the restore.
    if (e.used[pass] == buffers.size()) {
        MakeVertexArray(e, buffers.emplace_back());
        state.RestoreBindings();
    }
    InstanceBuffer& b = buffers[e.used[pass]++];
    const auto n = static_cast<std::size_t>(count);
    constexpr std::size_t kSize = sizeof(MeshInstance);
    // A new buffer has capacity 0, so its first draw comes here. held always has capacity
    // elements; after a smaller draw the tail stays in both copies and still matches.
    if (n > b.capacity) {
        b.capacity = n;
        b.held.assign(instances, instances + n);
        state.BufferData(b.buffer, instances, kSize * n, GL_DYNAMIC_DRAW);
    } else {
        // Send each span of changed instances; spans a few unchanged ones apart go as one.
        constexpr std::size_t kGap = 4;
        // Bytes, as the buffer holds them: a -0 for a 0 is a change to send too.
        const auto same = [&](std::size_t i) {
            return std::memcmp(static_cast<const void*>(&b.held[i]), static_cast<const void*>(&instances[i]),
                               kSize) == 0;
        };
        for (std::size_t i = 0; i < n;) {
            if (same(i)) {
                ++i;
                continue;
            }
            // Grows the span until more than kGap unchanged instances follow in a row. With
            // changes at 2, 5 and 12, the two unchanged between 2 and 5 are bridged, but the five
            // from 6 to 10 end the search, so 2 to 5 go as one upload and 12 as another.
            std::size_t end = i + 1, unchanged = 0;
            for (std::size_t j = end; j < n && unchanged <= kGap; ++j) {
                if (same(j)) {
                    ++unchanged;
                    continue;
                }
                unchanged = 0;
                end = j + 1;
            }
            // The copy must take exactly the span that is sent, or later comparisons would miss
            // changes.
            std::copy(instances + i, instances + end, b.held.begin() + static_cast<std::ptrdiff_t>(i));
            state.BufferSubData(b.buffer, kSize * i, instances + i, kSize * (end - i));
            i = end;
        }
    }
    state.BindVertexArray(b.vao);
    state.DrawElementsInstanced(GL_TRIANGLES, e.count, GL_UNSIGNED_SHORT, count);
}

} // namespace render
