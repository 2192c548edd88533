#pragma once

#include "render/Gl.h"

#include <array>
#include <cstdint>
#include <vector>

namespace render {

// What one frame asked of GL.
struct FrameStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int programBinds = 0;
    int vertexArrayBinds = 0;
    int textureBinds = 0;
    int stateBinds = 0; // enables, depth mask, cull face, scissor box
    int uniformUploads = 0;
    std::int64_t uploadedBytes = 0; // buffer contents sent

    int StateChanges() const {
        return programBinds + vertexArrayBinds + textureBinds + stateBinds + uniformUploads;
    }
};

// One GL call as the renderer issued it. Numbers sit in `args`; floats and buffer contents in the
// recording's byte store at `data`, `size` bytes long.
struct GlCommand {
    enum class Op : std::uint8_t {
        Viewport,
        ClearColor,
        Clear,
        Enable,
        Disable,
        DepthFunc,
        DepthMask,
        CullFace,
        Scissor,
        UseProgram,
        BindVertexArray,
        BindTexture,
        BindSampler,
        BufferData,    // args: buffer, usage
        BufferSubData, // args: buffer, offset
        Uniform1i,
        Uniform1f,
        Uniform2f,
        Uniform3f,
        Uniform4f,
        UniformMatrix3,
        UniformMatrix4,
        DrawArrays,            // args: mode, first, count
        DrawElements,          // args: mode, count, type
        DrawElementsInstanced, // args: mode, count, type, instances
    };
    Op op;
    std::array<std::int32_t, 4> args{};
    std::uint32_t data = 0, size = 0;
};

// The GL calls of one frame, in order, so that a program can issue them again without the game.
struct GlRecording {
    std::vector<GlCommand> commands;
    std::vector<std::uint8_t> bytes;

    void Clear() {
        commands.clear();
        bytes.clear();
    }
};

// Every GL call the renderer makes in a frame goes through here: a bind or a uniform that would not
// change GL's state is not sent. It counts what it sends and can record it.
class GlState {
public:
    // Forgets what GL holds (something else may have touched it between frames) and starts new counts.
    void BeginFrame();
    const FrameStats& Stats() const { return m_stats; }
    // Records every call from now on into `into` (nullptr stops).
    void Record(GlRecording* into) { m_recording = into; }

    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void ClearColor(float r, float g, float b, float a);
    void Clear(GLbitfield bits);
    // GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND or GL_SCISSOR_TEST.
    void Set(GLenum capability, bool on);
    void DepthFunc(GLenum func);
    void DepthMask(bool on);
    void CullFace(GLenum face);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    // Unit 0, the only one the renderer samples.
    void BindTexture(GLuint texture);
    // The sampler of unit 0; 0 samples with the texture's own parameters.
    void BindSampler(GLuint sampler);
    // Replaces the contents of `buffer` (bound to GL_ARRAY_BUFFER).
    void BufferData(GLuint buffer, const void* data, std::size_t bytes, GLenum usage);
    // Replaces `bytes` of `buffer` from `offset` on.
    void BufferSubData(GLuint buffer, std::size_t offset, const void* data, std::size_t bytes);
    // Binds again the vertex array and array buffer it believes bound, after GL objects were made
    // behind its back.
    void RestoreBindings();

    // On the current program.
    void Uniform1i(GLint location, int value);
    void Uniform1f(GLint location, float value);
    void Uniform2f(GLint location, float x, float y);
    void Uniform3f(GLint location, float x, float y, float z);
    void Uniform4f(GLint location, float x, float y, float z, float w);
    void UniformMatrix3(GLint location, const float* values);
    void UniformMatrix4(GLint location, const float* values);

    void DrawArrays(GLenum mode, GLint first, GLsizei count);
    void DrawElements(GLenum mode, GLsizei count, GLenum type);
    void DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, GLsizei instances);

private:
    static constexpr int kCachedUniforms = 32; // locations below this are cached

    struct ProgramUniforms {
        GLuint program = 0;
        std::array<std::array<float, 16>, kCachedUniforms> values{};
        std::array<bool, kCachedUniforms> known{};
    };

    // True when the uniform must be sent (and remembers the new value).
    bool UniformChanged(GLint location, const float* values, int count);
    void Append(GlCommand::Op op, std::array<std::int32_t, 4> args = {}, const void* data = nullptr,
                std::size_t bytes = 0);

    FrameStats m_stats;
    GlRecording* m_recording = nullptr;

    static constexpr GLuint kUnknown = ~GLuint(0);
    GLuint m_program = kUnknown, m_vao = kUnknown, m_texture = kUnknown, m_sampler = kUnknown,
           m_arrayBuffer = kUnknown;
    GLenum m_depthFunc = 0, m_cullFace = 0;
    std::array<int, 4> m_caps{-1, -1, -1, -1}; // per capability: -1 unknown, 0 off, 1 on
    int m_depthMask = -1;
    std::array<GLint, 4> m_scissor{-1, -1, -1, -1};
    std::vector<ProgramUniforms> m_uniforms;
    ProgramUniforms* m_current = nullptr;
};

} // namespace render
