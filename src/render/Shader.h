#pragma once

#include "render/Gl.h"

#include <string>

namespace render {

// One GLSL program. Sources are written once for both GL 3.3 core and GLES 3; the version line that
// fits the current context is added here.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False with the compiler's or linker's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint Program() const { return m_program; }
    // Looked up once at start; -1 when the program has no such uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

    static const char* VersionLine();

private:
    GLuint m_program = 0;
};

} // namespace render
