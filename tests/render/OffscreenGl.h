#pragma once

#include <SDL2/SDL.h>

#include <string>

// A window on SDL's offscreen video driver whose GL context is current while it lives: 3.3 core, or
// GLES 3.0 as on the phone and browser builds.
class OffscreenGl {
public:
    enum class Api { Core, Es };

    OffscreenGl(int width, int height, Api api = Api::Core) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return;
        }
        m_video = true;
        const bool es = api == Api::Es;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (m_window) m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) m_error = SDL_GetError();
    }
    ~OffscreenGl() {
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool Ok() const { return m_context != nullptr; }
    // What SDL said when there is no context.
    const std::string& Error() const { return m_error; }

private:
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::string m_error;
};
