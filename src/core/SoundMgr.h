#pragma once

#include "core/SingletonMonoBehavior.h"

#include <map>
#include <string>
#include <string_view>

// Music and sound effects on the boot object. This build has no audio output: the component keeps its
// two player objects and the rules of what would play (one music at a time, a sound not repeated within
// 0.1 s), which is all the game relies on; it plays nothing through it.
class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
    ENGINE_COMPONENT(SoundMgr)
public:
    static constexpr double MinRepeatSeconds = 0.1;

    // Creates the children "musicBg" (looping music) and "soundGo" (one-shot sounds).
    void Start() override;

    void PlayMusic(std::string_view name);
    // False when the same clip was played less than 0.1 s before.
    bool PlaySound(std::string_view name);
    const std::string& CurMusic() const { return m_curMusic; }

private:
    engine::Node* m_musicBg = nullptr;
    engine::Node* m_soundGo = nullptr;
    std::string m_curMusic;
    std::map<std::string, double, std::less<>> m_lastPlayed;
};
