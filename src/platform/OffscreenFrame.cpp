/*
 * Brings up SDL video, a hidden window, an OpenGL context and the renderer in that order, then
 * draws one frame into a PNG. Open must have returned true before Capture, which relies on the
 * renderer made there. Whatever a failed Open had already created stays in Impl and is released
 * with it.
 */
#include "platform/OffscreenFrame.h"

#include "platform/GlWindow.h"
#include "render/Renderer.h"

#include <SDL2/SDL.h>

namespace platform {

// The renderer is released before the window part, so before the context it draws with.
struct OffscreenFrame::Impl : GlWindow {
    std::unique_ptr<render::Renderer> renderer;
};

OffscreenFrame::OffscreenFrame() : m_impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr can delete Impl only where the type is complete.
OffscreenFrame::~OffscreenFrame() = default;

bool OffscreenFrame::Open(int width, int height, float renderScale, std::string& error) {
    Impl& m = *m_impl;
    // Whatever display there is, a headless run opens no visible window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no offscreen video: ") + SDL_GetError();
        return false;
    }
    // Set at once, so ~GlWindow shuts the subsystem down even when a later step fails.
    m.videoUp = true;
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m.window = SDL_CreateWindow("Lanefire", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m.window) m.context = SDL_GL_CreateContext(m.window);
    // Covers a failed window too, since the context then stays null.
    if (!m.context) {
        error = std::string("no offscreen OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    m.renderer = std::make_unique<render::Renderer>();
    if (!m.renderer->Init(width, height, error)) {
        error = "renderer: " + error;
        return false;
    }
    m.renderer->SetRenderScale(renderScale);
    return true;
}

bool OffscreenFrame::Capture(const std::string& path, std::string& error) {
    render::Renderer& renderer = *m_impl->renderer;
    renderer.DrawFrame();
    return render::WritePng(path, renderer.Width(), renderer.Height(), renderer.ReadPixels(), error);
}

} // namespace platform
