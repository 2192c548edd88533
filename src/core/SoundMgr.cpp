/*
 * Keeps the current music's name and lets a sound through by the time of its last accepted play.
 */
#include "core/SoundMgr.h"

#include "engine/time/Time.h"

void SoundMgr::Start() {
    engine::Scene& scene = GetNode()->GetScene();
    m_musicBg = scene.CreateNode("musicBg", GetNode());
    m_soundGo = scene.CreateNode("soundGo", GetNode());
}

void SoundMgr::PlayMusic(std::string_view name) {
    m_curMusic = name;
}

bool SoundMgr::PlaySound(std::string_view name) {
    const double now = engine::Time::Now();
    auto it = m_lastPlayed.find(name);
    if (it != m_lastPlayed.end()) {
        // A refused call leaves the time alone: after a play at 1.00, 1.05 is refused but 1.11
        // passes.
        if (now - it->second < MinRepeatSeconds) return false;
        it->second = now;
    } else {
        m_lastPlayed.emplace(std::string(name), now);
    }
    return true;
}
