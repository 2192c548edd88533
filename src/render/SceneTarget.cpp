/*
 * Keeps one offscreen framebuffer and moves a frame through it in two steps. Begin makes the GL
 * objects again if the size differs from the last one asked for, then points drawing at them;
 * Compose returns to the screen and draws the colour texture as a single quad. Compose relies on a
 * Begin that returned true earlier in the frame, since it samples whatever that pass left in the
 * texture.
 */
#include "render/SceneTarget.h"

#include "render/GlState.h"
#include "render/QuadBatch.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>

namespace render {

// Deletes GL objects, so the context that made them must still be current.
SceneTarget::~SceneTarget() {
    Release();
}

// Rounds to nearest, halves up: 1081 at 0.5 gives 541, while 1 at 0.25 rounds to 0 and is raised
// to 1.
int SceneTarget::ScaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

void SceneTarget::Release() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color) glDeleteTextures(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
    m_complete = false;
}

bool SceneTarget::Begin(GlState& state, int width, int height) {
    if (width != m_width || height != m_height) {
        Release();
        // Stored before the outcome is known, so a refused size is not built again on each call;
        // it keeps returning false until another size is asked for.
        m_width = width;
        m_height = height;
        glGenTextures(1, &m_color);
        state.BindTexture(m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Drawn up by a filter: a smooth picture, not blocks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Repeating would let the linear filter mix in texels from the opposite edge along the
        // borders.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (!m_complete) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    state.Viewport(0, 0, width, height);
    return true;
}

void SceneTarget::Compose(GlState& state, QuadBatch& batch, int screenWidth, int screenHeight) {
    // Quads still queued belong to the scene, so they must go out while the target is bound.
    batch.Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state.Viewport(0, 0, screenWidth, screenHeight);
    // The scene's depth stays in the target: what draws on the screen after it starts from none.
    state.DepthMask(true);
    state.Clear(GL_DEPTH_BUFFER_BIT);
    // With the test off GL writes no depth either, so the quad leaves the cleared depth untouched.
    state.Set(GL_DEPTH_TEST, false);
    state.Set(GL_CULL_FACE, false);
    state.Set(GL_BLEND, false);
    state.Set(GL_SCISSOR_TEST, false);
    // Both are a picture with its first row at the bottom: no flip.
    batch.Begin(glm::orthoLH_NO(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    batch.SetState(m_color, FlatMode::Texture);
    const glm::vec4 white(1.0f);
    batch.Quad({{0, 0, 0}, {0, 0}, white}, {{1, 0, 0}, {1, 0}, white}, {{1, 1, 0}, {1, 1}, white},
               {{0, 1, 0}, {0, 1}, white});
    batch.Flush();
}

} // namespace render
