#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

// The device through OpenAL: OpenAL Soft on the desktop, the browser's Web Audio in the web build. One
// source per voice and one buffer per clip, all made before play begins.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend() = default;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;
    ~OpenAlBackend() override;

    const char* Name() const override { return "openal"; }
    bool Open(int voices) override;
    bool Running() const override;
    void Upload(int clip, const Pcm& pcm) override;
    void Start(int voice, int clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;

private:
    void* m_device = nullptr;
    void* m_context = nullptr;
    std::vector<unsigned> m_sources;
    std::vector<unsigned> m_buffers; // 0: not uploaded
};

} // namespace engine
