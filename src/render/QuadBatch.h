#pragma once

#include "render/Gl.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace render {

class GlState;
class Shader;

// How the flat shader colours a fragment.
enum class FlatMode : int {
    Texture = 0, // texture × vertex colour
    Text = 1,    // signed-distance glyphs in the red channel
    Dot = 2,     // a soft round particle
};

struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Collects textured, coloured triangles that share one draw state and draws them in one call:
// sprites, interface images and texts, particles and lines. A change of state draws what is pending.
// Plain textured draws without blinds use their own, simpler program.
class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // `shader` draws every mode; `plain` only FlatMode::Texture without blinds.
    void Init(GlState& state, const Shader& shader, const Shader& plain);
    // Starts a run of draws seen through `viewProjection`.
    void Begin(const glm::mat4& viewProjection);
    // Texture 0 means plain colour. `blinds` < 0 turns the blinds mask off. `magnified`: every texel
    // covers at least a pixel, so the texture samples its full-size level without looking at the
    // smaller ones (the same colours, less work for a software rasteriser).
    void SetState(GLuint texture, FlatMode mode, float blinds = -1.0f, bool magnified = false);
    const glm::mat4& ViewProjection() const { return m_viewProjection; }
    void Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
    // Corners in order around the quad.
    void Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d);
    void Flush();

private:
    struct Program {
        const Shader* shader = nullptr;
        GLint viewProjection = -1, mode = -1, blinds = -1, texture = -1;
    };
    GlState* m_state = nullptr;
    Program m_full, m_plain;
    glm::mat4 m_viewProjection{1.0f};
    GLuint m_vao = 0, m_vbo = 0, m_white = 0, m_magnifying = 0;
    GLuint m_currentTexture = 0;
    FlatMode m_currentMode = FlatMode::Texture;
    float m_currentBlinds = -1.0f;
    bool m_currentMagnified = false;
    std::vector<FlatVertex> m_vertices;
};

} // namespace render
