/*
 * Simulates playback with one countdown per voice: Upload keeps each clip's length, Start loads it
 * into the voice, and Advance runs it down until Playing turns false.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>

namespace engine {

bool SilentBackend::Open(int voices) {
    m_left.assign(static_cast<std::size_t>(std::max(voices, 0)), 0.0);
    return true;
}

void SilentBackend::Upload(int clip, const Pcm& pcm) {
    if (clip < 0) return;
    if (static_cast<std::size_t>(clip) >= m_clipSeconds.size()) m_clipSeconds.resize(clip + 1, 0.0);
    m_clipSeconds[clip] = pcm.Seconds();
}

void SilentBackend::Start(int voice, int clip, float, float pitch, bool loop) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= m_left.size()) return;
    const double seconds =
        clip >= 0 && static_cast<std::size_t>(clip) < m_clipSeconds.size() ? m_clipSeconds[clip] : 0.0;
    // Pitch shortens the time: 2 s at pitch 2 lasts 1 s. The floor of 0.01 prevents division by
    // zero.
    m_left[voice] = loop ? -1.0 : seconds / std::max(pitch, 0.01f);
}

void SilentBackend::Stop(int voice) {
    if (voice >= 0 && static_cast<std::size_t>(voice) < m_left.size()) m_left[voice] = 0.0;
}

bool SilentBackend::Playing(int voice) const {
    return voice >= 0 && static_cast<std::size_t>(voice) < m_left.size() && m_left[voice] != 0.0;
}

// Clamped at zero, since a negative value would read as looping.
void SilentBackend::Advance(float seconds) {
    for (double& left : m_left)
        if (left > 0.0) left = std::max(0.0, left - seconds);
}

} // namespace engine
