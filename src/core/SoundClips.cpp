/*
 * Holds the fixed playback settings of the clips and answers lookups by name, gun number and merge
 * level. The tables are constants with static storage, so the pointers and spans handed out stay
 * valid for the whole run.
 */
#include "core/SoundClips.h"

#include <array>

namespace Sounds {
namespace {

// Ordered by gun number, starting at 1: the number minus one is the index.
constexpr std::array<const char*, 9> kGuns = {"gun_pistol",  "gun_rifle",      "gun_autorifle",
                                              "gun_shotgun", "gun_machinegun", "gun_grenade",
                                              "gun_rotary",  "gun_flame",      "gun_laser"};

// Fields are name, gain, spread, music. The size must match the rows: a larger one would leave
// clips with empty names at the end.
constexpr std::array<Clip, 40> kClips = {{
    {MusicHome, 0.55f, 0.0f, true},
    {MusicBattle, 0.5f, 0.0f, true},
    {MusicBoss, 0.55f, 0.0f, true},
    {MusicCity, 0.5f, 0.0f, true},
    {"gun_pistol", 0.3f, 0.08f, false},
    {"gun_rifle", 0.32f, 0.08f, false},
    {"gun_autorifle", 0.28f, 0.1f, false},
    {"gun_shotgun", 0.34f, 0.08f, false},
    {"gun_machinegun", 0.26f, 0.1f, false},
    {"gun_grenade", 0.32f, 0.08f, false},
    {"gun_rotary", 0.24f, 0.1f, false},
    {"gun_flame", 0.26f, 0.08f, false},
    {"gun_laser", 0.28f, 0.08f, false},
    {MissileLaunch, 0.5f, 0.06f, false},
    {Explosion, 0.55f, 0.1f, false},
    {ZombieHit, 0.3f, 0.12f, false},
    {ZombieDie, 0.42f, 0.1f, false},
    {ZombieDieHeavy, 0.5f, 0.08f, false},
    {ZombieDieBoss, 0.75f, 0.0f, false},
    {BusHit, 0.6f, 0.08f, false},
    {BusDestroyed, 0.85f, 0.0f, false},
    {SoldierBuy, 0.7f, 0.0f, false},
    {LaneSelect, 0.55f, 0.0f, false},
    {SoldierMove, 0.5f, 0.04f, false},
    {Merge, 0.85f, 0.0f, false},
    {Coin, 0.6f, 0.06f, false},
    {Diamond, 0.7f, 0.05f, false},
    {PropSlowDown, 0.75f, 0.0f, false},
    {PropInvincible, 0.75f, 0.0f, false},
    {PropMissile, 0.75f, 0.0f, false},
    {WaveStart, 0.8f, 0.0f, false},
    {WaveClear, 0.85f, 0.0f, false},
    {BossArrive, 0.9f, 0.0f, false},
    {Revive, 0.85f, 0.0f, false},
    {SettleCount, 0.6f, 0.02f, false},
    {Upgrade, 0.85f, 0.0f, false},
    {BuildPour, 0.55f, 0.04f, false},
    {BuildRisen, 0.9f, 0.0f, false},
    {IncomeCollect, 0.75f, 0.03f, false},
    {Button, 0.5f, 0.0f, false},
}};

} // namespace

const char* GunShot(int gunType) {
    // Both ends are tested before indexing: 1 gives "gun_pistol", 9 gives "gun_laser", and 0 or 10
    // gives null.
    return gunType >= 1 && gunType <= static_cast<int>(kGuns.size()) ? kGuns[gunType - 1] : nullptr;
}

float MergePitch(int level) {
    // A whole tone a level, folded back after an octave so the highest levels stay pleasant.
    const int step = level < 2 ? 0 : (level - 2) % 7;
    // Frequency ratios of a major scale, so the step from 1.2599 to 1.3348 is a semitone and the
    // others are whole tones. Levels up to 2 play at 1.0, level 3 at 1.1225 and level 8 at 1.8877;
    // level 9 has step (9 - 2) % 7 = 0 and starts again at 1.0.
    static constexpr std::array<float, 7> kPitch = {1.0f,    1.1225f, 1.2599f, 1.3348f,
                                                    1.4983f, 1.6818f, 1.8877f};
    return kPitch[step];
}

std::span<const Clip> All() {
    return kClips;
}

// Compares the text, not the pointer, in a walk through the table; an unlisted name gives null,
// which SoundMgr answers with default gain and no spread.
const Clip* Find(std::string_view name) {
    for (const Clip& clip : kClips)
        if (clip.name == name) return &clip;
    return nullptr;
}

} // namespace Sounds
