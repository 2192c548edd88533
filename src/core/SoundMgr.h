#pragma once

#include "core/SingletonMonoBehavior.h"
#include "engine/audio/Audio.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Music and sound effects on the boot object. Every clip of Sounds::All is loaded when the component
// wakes, so that nothing is read or allocated while a battle plays. The music follows the screen (home,
// battle, boss, city) and cross-fades when it changes; a window opening changes nothing.
class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
    ENGINE_COMPONENT(SoundMgr)
public:
    static constexpr double MinRepeatSeconds = 0.1;
    static constexpr float MusicFadeSeconds = 0.8f;

    void Awake() override;
    // Creates the children "musicBg" (looping music) and "soundGo" (one-shot sounds).
    void Start() override;
    void Update() override;

    void PlayMusic(std::string_view name);
    // False when the same clip was played less than 0.1 s before, when sounds are off, or when the clip
    // did not load. `pitch` scales the clip's own random variation.
    bool PlaySound(std::string_view name, float pitch = 1.0f);
    const std::string& CurMusic() const { return m_curMusic; }

    // What the game's call sites use: nothing happens before the boot made the component, or for null.
    static void Play(const char* name, float pitch = 1.0f) {
        if (name && HasInstance()) Instance().PlaySound(name, pitch);
    }
    // A short vibration pulse, when vibration is on.
    static void Vibrate(int milliseconds);
    // A boss in the field switches the battle music to its urgent variant.
    static void BossIn(bool in);

    // Reads the music and sound switches again (vibration is read at each pulse).
    void ApplySettings();

private:
    const char* WantedMusic() const;

    engine::Node* m_musicBg = nullptr;
    engine::Node* m_soundGo = nullptr;
    std::string m_curMusic;
    std::vector<double> m_lastPlayed; // by clip id
    int m_bosses = 0;
    std::uint32_t m_variation = 0x9e3779b9u; // its own draws: sound never moves the game's random sequence
};
