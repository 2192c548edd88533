#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One clip: its length, and its decoded samples (16-bit, interleaved when stereo) unless only its
// length was read.
struct Pcm {
    std::vector<std::int16_t> samples;
    int channels = 1;
    int rate = 22050;
    std::int64_t frames = 0; // samples per channel

    double Seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
};

// Where the voices of `Audio` sound. Clips and voices are numbered by `Audio`; a backend keeps what it
// needs for them from `Open` and `Upload`, so that playing allocates nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // False when no output could be opened; `Audio` then falls back to the silent backend.
    virtual bool Open(int voices) = 0;
    // True while the output produces sound (a browser holds it back until the first tap).
    virtual bool Running() const = 0;
    // False for a backend that only times its voices: it is handed clips without their samples.
    virtual bool NeedsSamples() const { return true; }
    virtual void Upload(int clip, const Pcm& pcm) = 0;
    virtual void Start(int voice, int clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Playing(int voice) const = 0;
    // The time the voices have played since the last call, for a backend that keeps its own clock.
    virtual void Advance(float) {}
};

} // namespace engine
