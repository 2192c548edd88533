/*
 * Chooses the music for the current screen and plays one-shot sounds with a repeat limit and
 * slight random variation. Awake loads the clips and applies the saved switches; from then on
 * Update compares the wanted track with m_curMusic and changes it when they differ. The boss count
 * fed by BossIn selects between the two battle tracks.
 */
#include "core/SoundMgr.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/LocalAssetMgr.h"
#include "core/SettingsMgr.h"
#include "core/SoundClips.h"
#include "engine/audio/Haptics.h"
#include "engine/time/Time.h"

void SoundMgr::Awake() {
    SingletonMonoBehavior<SoundMgr>::Awake();
    // The base Awake destroys a second instance, which must not go on to load clips or touch the
    // shared audio settings.
    if (GetNode()->IsDestroyed()) return;
    // A clip that does not load is logged once here and stays silent.
    for (const Sounds::Clip& clip : Sounds::All()) LocalAssetMgr::Load_Music(std::string(clip.name));
    // A negative time marks a clip as not yet played, so its first play passes the repeat limit.
    m_lastPlayed.assign(static_cast<std::size_t>(engine::Audio::ClipCount()), -1.0);
    ApplySettings();
}

void SoundMgr::Start() {
    engine::Scene& scene = GetNode()->GetScene();
    m_musicBg = scene.CreateNode("musicBg", GetNode());
    m_soundGo = scene.CreateNode("soundGo", GetNode());
}

void SoundMgr::ApplySettings() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    engine::Audio::SetSoundsOn(settings.OpenSound());
    engine::Audio::SetMusicOn(settings.OpenMusic());
    // Music switched back on starts the track of the screen again.
    if (settings.OpenMusic()) PlayMusic(m_curMusic);
}

const char* SoundMgr::WantedMusic() const {
    // City is tested first and so wins over whatever the game state says. A null result makes
    // Update leave the current track alone.
    if (BattleMgr::Instance().state == BattleState::City) return Sounds::MusicCity;
    switch (GameStateMgr::Instance().curState) {
    case GameState::Main:
        return Sounds::MusicHome;
    case GameState::Battle:
    case GameState::GameOver:
        return m_bosses > 0 ? Sounds::MusicBoss : Sounds::MusicBattle;
    default:
        return nullptr;
    }
}

void SoundMgr::Update() {
    if (GameStateMgr::Instance().curState == GameState::Main) m_bosses = 0;
    // Compared by text, so the track is started once per change and not again on each update.
    if (const char* want = WantedMusic(); want && m_curMusic != want) PlayMusic(want);
    engine::Audio::Update(engine::Time::UnscaledDeltaTime());
}

void SoundMgr::PlayMusic(std::string_view name) {
    // Recorded even if the clip is not found, which keeps Update from asking for it again each
    // time.
    m_curMusic = name;
    const Sounds::Clip* clip = Sounds::Find(name);
    engine::Audio::PlayMusic(engine::Audio::Find(name), clip ? clip->gain : 1.0f, MusicFadeSeconds);
}

bool SoundMgr::PlaySound(std::string_view name, float pitch) {
    const engine::ClipId id = engine::Audio::Find(name);
    if (id == engine::NoClip || !engine::Audio::SoundsOn()) return false;
    // Covers ids beyond those counted in Awake. It must come before the reference below is taken,
    // since resizing can move the elements.
    if (static_cast<std::size_t>(id) >= m_lastPlayed.size()) m_lastPlayed.resize(id + 1, -1.0);
    const double now = engine::Time::Now();
    double& last = m_lastPlayed[id];
    // A refused play leaves the stored time alone: after a play at 5.00, a request at 5.06 is
    // refused and one at 5.12 passes.
    if (last >= 0.0 && now - last < MinRepeatSeconds) return false;
    last = now;
    const Sounds::Clip* clip = Sounds::Find(name);
    const float gain = clip ? clip->gain : 1.0f;
    const float spread = clip ? clip->spread : 0.0f;
    // Two draws in [-1, 1] from a small generator of its own.
    auto draw = [this] {
        m_variation = m_variation * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 lie from 0 to just under 2, so subtracting 1 centres
        // them on zero.
        return static_cast<float>(m_variation >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    const float pitchDraw = draw(), gainDraw = draw();
    // Level strays half as far as pitch: "gun_pistol" with gain 0.3 and spread 0.08 plays between
    // 0.288 and 0.312, its pitch factor between 0.92 and 1.08.
    return engine::Audio::Play(id, gain * (1.0f + 0.5f * spread * gainDraw),
                               pitch * (1.0f + spread * pitchDraw));
}

void SoundMgr::Vibrate(int milliseconds) {
    if (!HasInstance() || !SettingsMgr::Instance().OpenVibrate()) return;
    engine::Haptics::Pulse(milliseconds);
}

void SoundMgr::BossIn(bool in) {
    if (!HasInstance()) return;
    SoundMgr& self = Instance();
    // Held at zero because Update clears the count on the main screen: a boss leaving after that
    // would give -1, and the next arrival would only bring it to 0 and keep the ordinary battle
    // track.
    self.m_bosses = std::max(0, self.m_bosses + (in ? 1 : -1));
}
