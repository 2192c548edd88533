/*
 * Gathers triangles on the CPU and sends them to the GPU in one draw for as long as texture, mode,
 * blinds and sampler stay the same. SetState and Begin flush what is pending before they store new
 * values, so vertices are drawn with the state that was in force when they were added. Init has to
 * run before the first draw with a GL context current, because Flush works through the state
 * object and the programs stored there.
 */
#include "render/QuadBatch.h"

#include "render/GlState.h"
#include "render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <utility>

namespace render {

// The names stay 0 until Init creates them, so a batch that was never initialised makes no GL call
// here.
QuadBatch::~QuadBatch() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_white) glDeleteTextures(1, &m_white);
    if (m_magnifying) glDeleteSamplers(1, &m_magnifying);
}

void QuadBatch::Init(GlState& state, const Shader& shader, const Shader& plain) {
    m_state = &state;
    // Uniform locations belong to one program, so both programs keep their own set.
    for (auto [program, source] : {std::pair{&m_full, &shader}, std::pair{&m_plain, &plain}}) {
        program->shader = source;
        program->viewProjection = source->Uniform("u_viewProjection");
        program->mode = source->Uniform("u_mode");
        program->blinds = source->Uniform("u_blinds");
        program->texture = source->Uniform("u_texture");
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);

    // Untextured draws sample this white texel, so multiplying by the texture leaves the vertex
    // colour as it is.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenSamplers(1, &m_magnifying);
    // GL_LINEAR names no mipmap filter, which keeps sampling on level 0. A bound sampler overrides
    // the texture's own parameters.
    glSamplerParameteri(m_magnifying, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_magnifying, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_magnifying, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_magnifying, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_vertices.reserve(6 * 1024);
}

void QuadBatch::Begin(const glm::mat4& viewProjection) {
    Flush();
    m_viewProjection = viewProjection;
}

void QuadBatch::SetState(GLuint texture, FlatMode mode, float blinds, bool magnified) {
    // Replaced before the comparison, so that 0 and the white texture count as the same state and
    // do not split a batch.
    if (texture == 0) texture = m_white;
    if (texture == m_currentTexture && mode == m_currentMode && blinds == m_currentBlinds &&
        magnified == m_currentMagnified)
        return;
    Flush();
    m_currentTexture = texture;
    m_currentMode = mode;
    m_currentBlinds = blinds;
    m_currentMagnified = magnified;
}

void QuadBatch::Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
}

void QuadBatch::Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void QuadBatch::Flush() {
    if (m_vertices.empty()) return;
    GlState& s = *m_state;
    const bool plain = m_currentMode == FlatMode::Texture && m_currentBlinds < 0.0f;
    const Program& p = plain ? m_plain : m_full;
    s.UseProgram(p.shader->Program());
    s.UniformMatrix4(p.viewProjection, glm::value_ptr(m_viewProjection));
    s.Uniform1i(p.texture, 0);
    if (!plain) {
        s.Uniform1i(p.mode, static_cast<int>(m_currentMode));
        s.Uniform1f(p.blinds, m_currentBlinds);
    }
    s.BindTexture(m_currentTexture ? m_currentTexture : m_white);
    s.BindSampler(m_currentMagnified ? m_magnifying : 0);
    s.BufferData(m_vbo, m_vertices.data(), m_vertices.size() * sizeof(FlatVertex), GL_STREAM_DRAW);
    s.BindVertexArray(m_vao);
    s.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    // Keeps the capacity, so later batches fill the same storage.
    m_vertices.clear();
}

} // namespace render
