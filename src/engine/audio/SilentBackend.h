#pragma once

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

// No output: a voice is busy for as long as its clip would sound, so the voice limits and the counts
// of `Audio` hold in headless runs and tests as they do on a device.
class SilentBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool Open(int voices) override;
    bool Running() const override { return false; }
    bool NeedsSamples() const override { return false; }
    void Upload(int clip, const Pcm& pcm) override;
    void Start(int voice, int clip, float gain, float pitch, bool loop) override;
    void SetGain(int, float) override {}
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void Advance(float seconds) override;

private:
    std::vector<double> m_clipSeconds;
    std::vector<double> m_left; // seconds each voice still sounds; negative: looping
};

} // namespace engine
