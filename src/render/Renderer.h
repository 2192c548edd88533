#pragma once

#include "render/GlState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Draws the running engine's scene with OpenGL (3.3 core, the subset shared with GLES 3 / WebGL 2).
// Every enabled camera draws in increasing depth: its clear, the 3D scene its culling mask sees
// (meshes with one directional light and outlines, lines, particles, world sprites, 3D texts,
// world-space canvases), then the screen-space canvases it is the camera of, in sort order, with the
// world sprites under them ordered by their sorting order among the canvases. Screen-space canvases
// without a live camera draw last, straight onto the screen. Everything under a screen-space canvas
// (meshes included) draws in its canvas, in hierarchy order. Below a render scale of 1, the scenes
// before the first interface pass draw into a smaller offscreen target, stretched over the screen as
// that pass begins; their 3D texts draw after it, at full resolution like the interface.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context. False with a message when the shaders or the font cannot be made.
    bool Init(int width, int height, std::string& error);
    // Drawable size in pixels.
    void Resize(int width, int height);
    // The share of the screen's pixels, per side, the 3D scene draws at, clamped into
    // `kMinRenderScale`..1; the interface always draws at full resolution over it.
    void SetRenderScale(float scale);
    float RenderScale() const;
    void DrawFrame();
    // The frame just drawn, RGBA, rows from the top, opaque.
    std::vector<std::uint8_t> ReadPixels() const;

    int Width() const;
    int Height() const;

    // What the last frame asked of GL.
    const FrameStats& Stats() const;
    // Records the GL calls of each frame from now on into `into`, a frame replacing the one before
    // (nullptr stops). Below a render scale of 1 the scene target's binds are not among them.
    void Record(GlRecording* into);
    // Lines drawn in a small panel in the top-left corner over every frame from now on, each from its
    // first digit on in gold; empty draws none.
    void SetOverlay(std::string_view text);

    static constexpr float kMinRenderScale = 0.25f;

    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Titles, numbers and buttons: bold and rounded (Debian package fonts-comfortaa).
    static constexpr const char* kDisplayFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    // For Chinese, Japanese and Korean text (Debian package fonts-wqy-microhei).
    static constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Writes RGBA pixels (rows from the top) as a PNG, whole or not at all. False with a message.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

} // namespace render
