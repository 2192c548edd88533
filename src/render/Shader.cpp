/*
 * Turns a pair of GLSL sources into one linked GL program. Build compiles the vertex stage and
 * then the fragment stage, each behind the version line chosen for the current context, and links
 * them. A failure at any stage puts GL's log in the caller's string and leaves no program behind.
 * All of it, destruction of a built program included, needs a current GL context.
 */
#include "render/Shader.h"

#include <string_view>
#include <vector>

namespace render {
namespace {

// A shader's or a program's info log, read with the pair of getters that fits it.
template <class GetInt, class GetLog>
std::string InfoLog(GLuint id, GetInt getInt, GetLog getLog) {
    // The reported length counts the terminating zero and is 0 when there is no log. The buffer
    // therefore holds at least one zero byte, so returning data() as a C string is valid even
    // then.
    GLint length = 0;
    getInt(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    getLog(id, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GL joins the two strings in order. The version line goes first because GLSL allows nothing
    // but blanks and comments before it.
    const char* parts[] = {Shader::VersionLine(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

} // namespace

const char* Shader::VersionLine() {
    // Decided by the context, so a desktop build also runs on a GLES 3 context.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string counts as desktop GL.
    const bool es = version && std::string_view(version).starts_with("OpenGL ES");
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

Shader::~Shader() {
    // A Shader that holds no program makes no GL call here.
    if (m_program) glDeleteProgram(m_program);
}

bool Shader::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Deleting an attached shader only marks it; GL frees it once the program is gone, so both can
    // be released whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    error = "shader link: " + InfoLog(m_program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(m_program);
    // Back to 0 so that the destructor does not delete the same name again.
    m_program = 0;
    return false;
}

} // namespace render
