/*
 * Filters, counts and optionally records the renderer's GL calls. Binds, capabilities and uniforms
 * are compared with a shadow copy of what GL was last told and return early when nothing would
 * change; clears, viewports, uploads and draws always go through. What is sent is then appended to
 * the recording if one is attached. The shadow copy holds only while GL is changed through this
 * object, so BeginFrame must start each frame, and raw GL calls in between need RestoreBindings.
 * UseProgram must come before the uniform setters, because it selects the cache they compare
 * against.
 */
#include "render/GlState.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

// Gives the slot in m_caps. Every value but the first three shares slot 3, so passing a capability
// outside the four supported ones would mix its state with the scissor test's.
std::size_t CapabilityIndex(GLenum capability) {
    switch (capability) {
    case GL_DEPTH_TEST:
        return 0;
    case GL_CULL_FACE:
        return 1;
    case GL_BLEND:
        return 2;
    default:
        return 3; // GL_SCISSOR_TEST
    }
}

// Fits unsigned GL names, enums and bit masks into the signed argument slots; Replay casts them
// back to GLenum.
std::int32_t Int(GLenum value) {
    return static_cast<std::int32_t>(value);
}

} // namespace

// Resets each shadow value to one that no valid call passes, so the first use of each in a frame
// is sent and also lands in the recording. The recording is emptied here too, so it has to be
// attached before this call to hold the whole frame.
void GlState::BeginFrame() {
    m_stats = {};
    m_program = m_vao = m_texture = m_sampler = m_arrayBuffer = kUnknown;
    m_depthFunc = m_cullFace = 0;
    m_caps.fill(-1);
    m_depthMask = -1;
    m_scissor.fill(-1);
    m_current = nullptr;
    // The entries stay, so programs seen before are not added again; only their values stop
    // counting as known.
    for (ProgramUniforms& u : m_uniforms) u.known.fill(false);
    if (m_recording) m_recording->Clear();
}

// Takes the payload's offset before the bytes are added, so it points at their start. A ClearColor
// recorded first has data 0 and size 16; a Uniform3f right after it has data 16 and size 12.
// Offsets are 32 bits wide, which bounds the byte store of one frame to 4 GiB.
void GlState::Append(GlCommand::Op op, std::array<std::int32_t, 4> args, const void* data,
                     std::size_t bytes) {
    if (!m_recording) return;
    GlCommand c{op, args, static_cast<std::uint32_t>(m_recording->bytes.size()),
                static_cast<std::uint32_t>(bytes)};
    if (bytes) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_recording->bytes.insert(m_recording->bytes.end(), p, p + bytes);
    }
    m_recording->commands.push_back(c);
}

void GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    glViewport(x, y, width, height);
    Append(GlCommand::Op::Viewport, {x, y, width, height});
}

void GlState::ClearColor(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    const float c[4] = {r, g, b, a};
    Append(GlCommand::Op::ClearColor, {}, c, sizeof c);
}

void GlState::Clear(GLbitfield bits) {
    glClear(bits);
    Append(GlCommand::Op::Clear, {Int(bits)});
}

void GlState::Set(GLenum capability, bool on) {
    int& known = m_caps[CapabilityIndex(capability)];
    // An unknown state of -1 equals neither 0 nor 1, so the first request goes through whichever
    // way it switches.
    if (known == (on ? 1 : 0)) return;
    known = on ? 1 : 0;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    ++m_stats.stateBinds;
    Append(on ? GlCommand::Op::Enable : GlCommand::Op::Disable, {Int(capability)});
}

void GlState::DepthFunc(GLenum func) {
    if (m_depthFunc == func) return;
    m_depthFunc = func;
    glDepthFunc(func);
    ++m_stats.stateBinds;
    Append(GlCommand::Op::DepthFunc, {Int(func)});
}

void GlState::DepthMask(bool on) {
    if (m_depthMask == (on ? 1 : 0)) return;
    m_depthMask = on ? 1 : 0;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++m_stats.stateBinds;
    Append(GlCommand::Op::DepthMask, {on ? 1 : 0});
}

void GlState::CullFace(GLenum face) {
    if (m_cullFace == face) return;
    m_cullFace = face;
    glCullFace(face);
    ++m_stats.stateBinds;
    Append(GlCommand::Op::CullFace, {Int(face)});
}

void GlState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    // The reset box has a width and height of -1, which GL does not accept, so a valid box always
    // differs from it.
    const std::array<GLint, 4> box{x, y, width, height};
    if (m_scissor == box) return;
    m_scissor = box;
    glScissor(x, y, width, height);
    ++m_stats.stateBinds;
    Append(GlCommand::Op::Scissor, {x, y, width, height});
}

void GlState::UseProgram(GLuint program) {
    if (m_program != program) {
        m_program = program;
        glUseProgram(program);
        ++m_stats.programBinds;
        Append(GlCommand::Op::UseProgram, {Int(program)});
    }
    // The cache is looked up apart from the bind. m_current points into m_uniforms, and growing
    // that vector may move its elements, so the pointer is set again right after the only place
    // that adds one.
    if (m_current && m_current->program == program) return;
    const auto it = std::find_if(m_uniforms.begin(), m_uniforms.end(),
                                 [&](const ProgramUniforms& u) { return u.program == program; });
    if (it != m_uniforms.end()) {
        m_current = &*it;
        return;
    }
    m_uniforms.emplace_back().program = program;
    m_current = &m_uniforms.back();
}

void GlState::BindVertexArray(GLuint vao) {
    if (m_vao == vao) return;
    m_vao = vao;
    // A vertex array's element buffer is part of it; the array buffer binding is not, but it does not
    // change with it either.
    glBindVertexArray(vao);
    ++m_stats.vertexArrayBinds;
    Append(GlCommand::Op::BindVertexArray, {Int(vao)});
}

void GlState::BindTexture(GLuint texture) {
    if (m_texture == texture) return;
    m_texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    ++m_stats.textureBinds;
    Append(GlCommand::Op::BindTexture, {Int(texture)});
}

void GlState::BindSampler(GLuint sampler) {
    if (m_sampler == sampler) return;
    m_sampler = sampler;
    glBindSampler(0, sampler);
    ++m_stats.textureBinds;
    Append(GlCommand::Op::BindSampler, {Int(sampler)});
}

void GlState::BufferData(GLuint buffer, const void* data, std::size_t bytes, GLenum usage) {
    // Shares the shadow binding with BufferSubData, so consecutive uploads to one buffer bind it
    // once. This bind is neither counted nor recorded, as Replay binds for each upload itself. The
    // upload is never skipped, even for equal contents; callers such as MeshCache::Draw decide
    // what needs sending.
    if (m_arrayBuffer != buffer) {
        m_arrayBuffer = buffer;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    m_stats.uploadedBytes += static_cast<std::int64_t>(bytes);
    Append(GlCommand::Op::BufferData, {Int(buffer), Int(usage)}, data, bytes);
}

void GlState::BufferSubData(GLuint buffer, std::size_t offset, const void* data, std::size_t bytes) {
    if (m_arrayBuffer != buffer) {
        m_arrayBuffer = buffer;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    m_stats.uploadedBytes += static_cast<std::int64_t>(bytes);
    // The offset is recorded in a signed 32-bit slot, so it must stay below 2 GiB for a replay to
    // match.
    Append(GlCommand::Op::BufferSubData, {Int(buffer), static_cast<std::int32_t>(offset)}, data, bytes);
}

// Sends binds GL may have lost without touching the shadow copy, the counts or the recording. A
// binding still unknown is left alone, since its next use is sent anyway.
void GlState::RestoreBindings() {
    if (m_vao != kUnknown) glBindVertexArray(m_vao);
    if (m_arrayBuffer != kUnknown) glBindBuffer(GL_ARRAY_BUFFER, m_arrayBuffer);
}

// Compares the first count floats of the location's slot byte by byte, so -0 and 0 differ while a
// NaN with the same bits is unchanged. Without a current program, or at location 32 and above,
// there is no slot and the answer is always true. Otherwise the value is stored before the caller
// sends it, so a caller that gets true must go on to upload it.
bool GlState::UniformChanged(GLint location, const float* values, int count) {
    if (!m_current || location < 0 || location >= kCachedUniforms) return true;
    const auto slot = static_cast<std::size_t>(location);
    auto& stored = m_current->values[slot];
    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(count);
    if (m_current->known[slot] && std::memcmp(stored.data(), values, bytes) == 0) return false;
    std::memcpy(stored.data(), values, bytes);
    m_current->known[slot] = true;
    return true;
}

void GlState::Uniform1i(GLint location, int value) {
    // The integer's bits travel in a float so that it can use the same cache; they are only copied
    // and compared, never used as a number.
    float bits = 0.0f;
    std::memcpy(&bits, &value, sizeof bits);
    // GL gives -1 as the location of a uniform the program does not use. Such calls would do
    // nothing, so all the setters drop them before they are counted or recorded.
    if (location < 0 || !UniformChanged(location, &bits, 1)) return;
    glUniform1i(location, value);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::Uniform1i, {location, value});
}

void GlState::Uniform1f(GLint location, float value) {
    if (location < 0 || !UniformChanged(location, &value, 1)) return;
    glUniform1f(location, value);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::Uniform1f, {location}, &value, sizeof value);
}

void GlState::Uniform2f(GLint location, float x, float y) {
    const float v[2] = {x, y};
    if (location < 0 || !UniformChanged(location, v, 2)) return;
    glUniform2f(location, x, y);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::Uniform2f, {location}, v, sizeof v);
}

void GlState::Uniform3f(GLint location, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (location < 0 || !UniformChanged(location, v, 3)) return;
    glUniform3f(location, x, y, z);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::Uniform3f, {location}, v, sizeof v);
}

void GlState::Uniform4f(GLint location, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (location < 0 || !UniformChanged(location, v, 4)) return;
    glUniform4f(location, x, y, z, w);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::Uniform4f, {location}, v, sizeof v);
}

void GlState::UniformMatrix3(GLint location, const float* values) {
    if (location < 0 || !UniformChanged(location, values, 9)) return;
    glUniformMatrix3fv(location, 1, GL_FALSE, values);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::UniformMatrix3, {location}, values, sizeof(float) * 9);
}

void GlState::UniformMatrix4(GLint location, const float* values) {
    if (location < 0 || !UniformChanged(location, values, 16)) return;
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
    ++m_stats.uniformUploads;
    Append(GlCommand::Op::UniformMatrix4, {location}, values, sizeof(float) * 16);
}

void GlState::DrawArrays(GLenum mode, GLint first, GLsizei count) {
    glDrawArrays(mode, first, count);
    ++m_stats.drawCalls;
    // Counts as for GL_TRIANGLES, three vertices each; strips and fans would come out too low.
    m_stats.triangles += count / 3;
    Append(GlCommand::Op::DrawArrays, {Int(mode), first, count});
}

void GlState::DrawElements(GLenum mode, GLsizei count, GLenum type) {
    glDrawElements(mode, count, type, nullptr);
    ++m_stats.drawCalls;
    m_stats.triangles += count / 3;
    Append(GlCommand::Op::DrawElements, {Int(mode), count, Int(type)});
}

void GlState::DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, GLsizei instances) {
    glDrawElementsInstanced(mode, count, type, nullptr, instances);
    ++m_stats.drawCalls;
    // Widened before multiplying so that large batches do not overflow an int. 36 indices drawn
    // 100 times add 12 * 100 = 1200 triangles.
    m_stats.triangles += static_cast<std::int64_t>(count / 3) * instances;
    Append(GlCommand::Op::DrawElementsInstanced, {Int(mode), count, Int(type), instances});
}

} // namespace render
