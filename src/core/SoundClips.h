#pragma once

#include <span>
#include <string_view>

// Every clip the game plays, by the name of its file under "Sound/". The clips themselves are made by
// tools/make_sounds.py from assets/Sound/sounds.json.
namespace Sounds {

inline constexpr const char* MusicHome = "music_home";
inline constexpr const char* MusicBattle = "music_battle";
inline constexpr const char* MusicBoss = "music_boss";
inline constexpr const char* MusicCity = "music_city";

inline constexpr const char* MissileLaunch = "missile_launch";
inline constexpr const char* Explosion = "explosion";
inline constexpr const char* ZombieHit = "zombie_hit";
inline constexpr const char* ZombieDie = "zombie_die";
inline constexpr const char* ZombieDieHeavy = "zombie_die_heavy";
inline constexpr const char* ZombieDieBoss = "zombie_die_boss";
inline constexpr const char* BusHit = "bus_hit";
inline constexpr const char* BusDestroyed = "bus_destroyed";

inline constexpr const char* SoldierBuy = "soldier_buy";
inline constexpr const char* LaneSelect = "lane_select";
inline constexpr const char* SoldierMove = "soldier_move";
inline constexpr const char* Merge = "merge";
inline constexpr const char* Coin = "coin";
inline constexpr const char* Diamond = "diamond";
inline constexpr const char* PropSlowDown = "prop_slowdown";
inline constexpr const char* PropInvincible = "prop_invincible";
inline constexpr const char* PropMissile = "prop_missile";
inline constexpr const char* WaveStart = "wave_start";
inline constexpr const char* WaveClear = "wave_clear";
inline constexpr const char* BossArrive = "boss_arrive";
inline constexpr const char* Revive = "revive";
inline constexpr const char* SettleCount = "settle_count";
inline constexpr const char* Upgrade = "upgrade";
inline constexpr const char* BuildPour = "build_pour";
inline constexpr const char* BuildRisen = "build_risen";
inline constexpr const char* IncomeCollect = "income_collect";
inline constexpr const char* Button = "button";

// The shot of a gun kind, by the integer of its GunType (Pistol is 1); null for none.
const char* GunShot(int gunType);
// The pitch of a merge into `level`: each level a step higher.
float MergePitch(int level);

// How each clip is played: its level against the others (weapons sit under the merges and rewards)
// and how far each play may stray in pitch and level, so that many of one gun do not sound as one.
struct Clip {
    std::string_view name;
    float gain;
    float spread; // 0..1 of random pitch and level either way
    bool music;
};
std::span<const Clip> All();
const Clip* Find(std::string_view name);

} // namespace Sounds
