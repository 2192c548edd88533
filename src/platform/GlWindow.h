#pragma once

#include <SDL2/SDL.h>

namespace platform {

// An SDL window with its OpenGL context and the video subsystem under them, released in reverse order
// whatever way the run ends. The loops fill the fields as each step succeeds.
struct GlWindow {
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

} // namespace platform
