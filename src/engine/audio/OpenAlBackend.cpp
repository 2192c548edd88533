/*
 * Maps voice numbers to OpenAL sources and clip numbers to OpenAL buffers. Open makes the device,
 * the context and all the sources; Upload fills buffers, and Start ties one to a source and plays
 * it. A null `m_context` means there is no device, and out-of-range voices are ignored, so calls
 * before a successful Open do nothing.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// The sound libraries below OpenAL print their probing of absent cards on stderr; a machine without
// sound is not an error, and Audio says so in one line of its own.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(nullptr);
#else
    // Stderr is redirected for the whole process, so the old descriptor is kept and put back right
    // after the device opens. If it could not be duplicated nothing is redirected, as there would
    // be no way back.
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (null >= 0) close(null);
    return device;
#endif
}

} // namespace

OpenAlBackend::~OpenAlBackend() {
    if (!m_context) return;
    // Teardown runs from user to used: OpenAL refuses to delete a buffer still attached to a
    // source, and a context must stop being current before it is destroyed and go before its
    // device.
    for (const ALuint source : m_sources) alSourceStop(source);
    alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
    for (const ALuint buffer : m_buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

bool OpenAlBackend::Open(int voices) {
    ALCdevice* device = OpenQuietly();
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_device = device;
    m_context = context;
    m_sources.assign(static_cast<std::size_t>(voices), 0);
    alGenSources(voices, m_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Cleared so that no voice maps to an invalid source; the destructor still releases the
        // context and device stored above.
        m_sources.clear();
        return false;
    }
    // Relative to the listener at the default zero position, a mono clip plays without panning or
    // distance loss.
    for (const ALuint source : m_sources) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return true;
}

bool OpenAlBackend::Running() const {
    if (!m_context) return false;
#ifdef __EMSCRIPTEN__
    // The page's AudioContext starts suspended until the first tap resumes it.
    return EM_ASM_INT({
               const ctx = AL.currentCtx;
               return ctx && ctx.audioCtx && ctx.audioCtx.state == 'running' ? 1 : 0;
           }) != 0;
#else
    return true;
#endif
}

void OpenAlBackend::Upload(int clip, const Pcm& pcm) {
    if (!m_context || clip < 0) return;
    if (static_cast<std::size_t>(clip) >= m_buffers.size()) m_buffers.resize(clip + 1, 0);
    ALuint& buffer = m_buffers[clip];
    if (!buffer) alGenBuffers(1, &buffer);
    // The size is in bytes and `samples` counts both channels: one stereo second at 22050 Hz is
    // 44100 samples, or 88200 bytes.
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(pcm.samples[0])), pcm.rate);
}

void OpenAlBackend::Start(int voice, int clip, float gain, float pitch, bool loop) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= m_sources.size()) return;
    if (clip < 0 || static_cast<std::size_t>(clip) >= m_buffers.size() || !m_buffers[clip]) return;
    const ALuint source = m_sources[voice];
    // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(m_buffers[clip]));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void OpenAlBackend::SetGain(int voice, float gain) {
    if (voice >= 0 && static_cast<std::size_t>(voice) < m_sources.size())
        alSourcef(m_sources[voice], AL_GAIN, gain);
}

void OpenAlBackend::Stop(int voice) {
    if (voice >= 0 && static_cast<std::size_t>(voice) < m_sources.size()) alSourceStop(m_sources[voice]);
}

bool OpenAlBackend::Playing(int voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= m_sources.size()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace engine
