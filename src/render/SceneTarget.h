#pragma once

#include "render/Gl.h"

namespace render {

class GlState;
class QuadBatch;

// The offscreen picture the 3D scene draws into at a fraction of the screen's pixels (the render
// scale), drawn up over the whole screen before the interface, which stays at full resolution so its
// text stays sharp. A framebuffer with a colour texture and a depth renderbuffer, as WebGL 2 and GLES 3
// have them; made again only when its size changes.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The target's side for a screen side at a scale: at least one pixel.
    static int ScaledSide(int side, float scale);

    // Binds the target, `width` x `height` pixels, and its viewport. False (nothing bound) when GL
    // refuses a framebuffer of that size; the frame then draws straight to the screen.
    bool Begin(GlState& state, int width, int height);
    // Back to the screen: the target's picture stretched over all of it, opaque, the screen's depth
    // cleared and its viewport set.
    void Compose(GlState& state, QuadBatch& batch, int screenWidth, int screenHeight);

private:
    void Release();

    GLuint m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
    bool m_complete = false;
};

} // namespace render
