/*
 * Turns the level manager's wave state into short announcements on one plate. Update compares this
 * frame's battle flag with the last one: a start shows the wave or its boss, an end with a higher
 * wave number shows the cleared wave. A timed announcement runs out through m_holdLeft before a
 * countdown may appear. Show resets the count and ShowCount fills it in, so ShowCount has to
 * follow Show.
 */
#include "ui/WaveBanner.h"

#include "battle/CameraCtrl.h"
#include "battle/GameView.h"
#include "core/BattleMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"
#include "logic/Util.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The boss types of the zombie table and the names their intro shows.
struct Boss {
    int zombieId;
    std::string_view name;
};
// Order is rank: BossName returns the first entry it finds, so a wave with both zombies 10 and 5
// is announced as THE GIANT.
constexpr Boss kBosses[] = {{10, "THE GIANT"}, {5, "THE BRUTE"}};

constexpr glm::vec4 kPlate{0.118f, 0.141f, 0.188f, 0.85f};     // ink
constexpr glm::vec4 kBossPlate{0.898f, 0.282f, 0.227f, 0.92f}; // danger red

// Waves are timed only once the tutorial has reached its first purchase, as the level manager does.
bool WavesTimed() {
    return BattleMgr::Instance().state == BattleState::Game &&
           TutorialMgr::Instance().CurTutorialType > TutorialType::BuySoldier;
}

std::string WaveTitle(int wave) {
    return "WAVE " + std::to_string(wave);
}

} // namespace

WaveBanner::~WaveBanner() {
    m_pop.Kill();
    m_countPop.Kill();
}

std::string_view WaveBanner::KindName(Kind kind) {
    switch (kind) {
    case Kind::None:
        return "";
    case Kind::Countdown:
        return "countdown";
    case Kind::Go:
        return "go";
    case Kind::Boss:
        return "boss";
    case Kind::Cleared:
        return "cleared";
    }
    return "";
}

// Goes through every spawn of the wave once per boss and stops at the first match. The view points
// to a string literal, so callers may keep it; waves below 1 are looked up as wave 1.
std::string_view WaveBanner::BossName(int wave) {
    const int count = LevelMgr::Instance().SpawnCount;
    for (const Boss& boss : kBosses)
        for (int i = 1; i <= count; ++i)
            if (GameView::ZombieIdFor(GameView::GetSpawnLv(std::max(wave, 1), i)) == boss.zombieId)
                return boss.name;
    return {};
}

void WaveBanner::Update(float unscaledDelta) {
    const bool inBattle = LevelMgr::InBattle();
    // Keeping the flag up to date here means that returning to a battle in progress isn't seen as
    // a new start.
    if (!WavesTimed()) {
        // A revive or a run's end is no beat: the wave in play stays the one it was.
        m_wasInBattle = inBattle;
        if (m_kind != Kind::None) Hide();
        return;
    }
    const int wave = LevelMgr::Wave();
    if (inBattle && !m_wasInBattle) {
        m_waveInPlay = wave;
        const std::string_view boss = BossName(wave);
        if (boss.empty()) {
            Show(Kind::Go, WaveTitle(wave), "", GoTime);
            ShowCount(0);
        } else {
            Show(Kind::Boss, boss, "BOSS WAVE " + std::to_string(wave), BossTime);
            if (CameraCtrl::HasInstance()) CameraCtrl::Instance().PunchView(BossBeatDegrees, BossTime);
        }
    } else if (!inBattle && m_wasInBattle && m_waveInPlay > 0 && wave > m_waveInPlay) {
        // The wave number must have moved on, so a battle that ends without a win shows nothing.
        Show(Kind::Cleared, WaveTitle(m_waveInPlay) + " CLEARED",
             "+" + std::to_string(LevelMgr::PerWaveReward) + " DIAMONDS", ClearedTime);
    }
    m_wasInBattle = inBattle;

    // While an announcement is held nothing else is drawn, so the countdown waits for its end.
    if (m_holdLeft > 0.0f) {
        m_holdLeft -= unscaledDelta;
        if (m_holdLeft <= 0.0f) Hide();
        return;
    }
    if (inBattle) return;
    const TimerProxy& timer = LevelMgr::Instance().timerProxy;
    const float left = timer.SplitTime - timer.curTime;
    if (left > CountdownTime) return;
    if (m_kind != Kind::Countdown) {
        const std::string_view boss = BossName(wave);
        // A hold of 0 means no time limit: the countdown stays until the battle starts or waves
        // stop being timed.
        Show(Kind::Countdown, WaveTitle(wave), boss.empty() ? "GET READY" : "A BOSS IS COMING", 0.0f);
    }
    // Rounded up, so 2.4 s left shows 3; the lower bound keeps a timer at or past its end on 1, as
    // 0 would read GO!.
    ShowCount(std::max(1, static_cast<int>(std::ceil(left))));
}

void WaveBanner::Show(Kind kind, std::string_view title, std::string_view sub, float hold) {
    m_kind = kind;
    m_holdLeft = hold;
    // No real count is -1, so the next ShowCount draws even if its number was the last one shown.
    m_shownCount = -1;
    Util::SetText(txtTitle, std::string(title));
    Util::SetText(txtSub, std::string(sub));
    Util::SetExpandActive(countDisc, false);
    if (plate) plate->color = kind == Kind::Boss ? kBossPlate : kPlate;
    if (!root) return;
    Util::SetExpandActive(root, true);
    m_pop.Kill();
    root->SetLocalScale(0.6f);
    m_pop =
        engine::DoScale(*root, 1.0f, PopTime).SetEase(engine::Ease::OutBack).SetUpdate(true).BindTo(*root);
}

void WaveBanner::ShowCount(int seconds) {
    // Called each frame of the countdown, yet the label and its pop change only when the whole
    // second does.
    if (seconds == m_shownCount || !txtCount) return;
    m_shownCount = seconds;
    Util::SetExpandActive(countDisc, true);
    txtCount->SetText(seconds > 0 ? std::to_string(seconds) : "GO!");
    engine::Node& node = countDisc ? *countDisc : *txtCount->GetNode();
    m_countPop.Kill();
    node.SetLocalScale(1.5f);
    m_countPop =
        engine::DoScale(node, 1.0f, PopTime).SetEase(engine::Ease::OutBack).SetUpdate(true).BindTo(node);
}

void WaveBanner::Hide() {
    m_kind = Kind::None;
    m_holdLeft = 0.0f;
    m_shownCount = -1;
    m_pop.Kill();
    m_countPop.Kill();
    if (root) Util::SetExpandActive(root, false);
}
