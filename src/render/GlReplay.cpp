/*
 * Plays a recorded list of GL calls back through a single switch. Each command carries its integer
 * arguments in place, while floats and buffer contents are found in the shared byte store by
 * offset and size. The meaning of an argument slot is fixed by the Append call in GlState that
 * wrote it, so both sides must change together. Nothing is filtered or counted here, since GlState
 * had already dropped the redundant calls when it recorded.
 */
#include "render/GlReplay.h"

#include <cstring>

namespace render {

void Replay(const GlRecording& recording) {
    using Op = GlCommand::Op;
    const std::uint8_t* bytes = recording.bytes.data();
    for (const GlCommand& c : recording.commands) {
        // Sixteen floats fit the largest payload copied here, a 4x4 matrix of 64 bytes. Buffer
        // contents can be far longer, so they are left in the byte store and passed to GL from
        // there. A command without a payload leaves f unset, so its case must not read it.
        float f[16];
        if (c.op != Op::BufferData && c.op != Op::BufferSubData && c.size)
            std::memcpy(f, bytes + c.data, c.size);
        const auto arg = [&](std::size_t i) { return c.args[i]; };
        const auto e = [&](std::size_t i) { return static_cast<GLenum>(c.args[i]); };
        switch (c.op) {
        case Op::Viewport:
            glViewport(arg(0), arg(1), arg(2), arg(3));
            break;
        case Op::ClearColor:
            glClearColor(f[0], f[1], f[2], f[3]);
            break;
        case Op::Clear:
            glClear(e(0));
            break;
        case Op::Enable:
            glEnable(e(0));
            break;
        case Op::Disable:
            glDisable(e(0));
            break;
        case Op::DepthFunc:
            glDepthFunc(e(0));
            break;
        case Op::DepthMask:
            glDepthMask(arg(0) ? GL_TRUE : GL_FALSE);
            break;
        case Op::CullFace:
            glCullFace(e(0));
            break;
        case Op::Scissor:
            glScissor(arg(0), arg(1), arg(2), arg(3));
            break;
        case Op::UseProgram:
            glUseProgram(e(0));
            break;
        case Op::BindVertexArray:
            glBindVertexArray(e(0));
            break;
        case Op::BindTexture:
            glBindTexture(GL_TEXTURE_2D, e(0));
            break;
        case Op::BindSampler:
            glBindSampler(0, e(0));
            break;
        case Op::BufferData:
            // The recording has no separate command for array buffer binds, so each upload names
            // its buffer and binds it first.
            glBindBuffer(GL_ARRAY_BUFFER, e(0));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.size), bytes + c.data, e(1));
            break;
        case Op::BufferSubData:
            glBindBuffer(GL_ARRAY_BUFFER, e(0));
            glBufferSubData(GL_ARRAY_BUFFER, arg(1), static_cast<GLsizeiptr>(c.size), bytes + c.data);
            break;
        case Op::Uniform1i:
            glUniform1i(arg(0), arg(1));
            break;
        case Op::Uniform1f:
            glUniform1f(arg(0), f[0]);
            break;
        case Op::Uniform2f:
            glUniform2f(arg(0), f[0], f[1]);
            break;
        case Op::Uniform3f:
            glUniform3f(arg(0), f[0], f[1], f[2]);
            break;
        case Op::Uniform4f:
            glUniform4f(arg(0), f[0], f[1], f[2], f[3]);
            break;
        case Op::UniformMatrix3:
            glUniformMatrix3fv(arg(0), 1, GL_FALSE, f);
            break;
        case Op::UniformMatrix4:
            glUniformMatrix4fv(arg(0), 1, GL_FALSE, f);
            break;
        case Op::DrawArrays:
            glDrawArrays(e(0), arg(1), arg(2));
            break;
        case Op::DrawElements:
            // With a null pointer GL reads indices from the start of the element buffer held by
            // the bound vertex array.
            glDrawElements(e(0), arg(1), e(2), nullptr);
            break;
        case Op::DrawElementsInstanced:
            glDrawElementsInstanced(e(0), arg(1), e(2), nullptr, arg(3));
            break;
        }
    }
}

} // namespace render
