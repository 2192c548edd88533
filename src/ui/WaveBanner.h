#pragma once

#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class Text;
class UiImage;
} // namespace engine

// The beats of the wave timer, over the road: "WAVE N" with a short countdown before a wave, "GO!" as
// it starts, a boss's name and a camera beat when a boss walks in it, and the cleared wave with the
// diamonds it adds to the run's settlement once it is won. It only shows what the level manager's timer and
// wave already say.
class WaveBanner {
public:
    enum class Kind { None, Countdown, Go, Boss, Cleared };

    static constexpr float CountdownTime = 3.0f;
    static constexpr float GoTime = 0.8f;
    static constexpr float BossTime = 2.2f;
    // Short enough that the countdown of the next wave follows it in the 5 s between waves.
    static constexpr float ClearedTime = 1.5f;
    static constexpr float PopTime = 0.3f;
    // The boss intro's camera beat: the view narrows by this many degrees and comes back.
    static constexpr float BossBeatDegrees = 5.0f;

    engine::Node* root = nullptr;
    engine::UiImage* plate = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtSub = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Node* countDisc = nullptr; // the plate that holds txtCount

    ~WaveBanner();

    // Once a frame; changes a label only when what it shows changes.
    void Update(float unscaledDelta);
    void Hide();

    Kind kind() const { return m_kind; }
    static std::string_view KindName(Kind kind);
    // The name of the strongest boss that walks in the wave, or empty when none does.
    static std::string_view BossName(int wave);

private:
    void Show(Kind kind, std::string_view title, std::string_view sub, float hold);
    void ShowCount(int seconds);

    Kind m_kind = Kind::None;
    float m_holdLeft = 0.0f;
    bool m_wasInBattle = false;
    int m_waveInPlay = 0;
    int m_shownCount = -1;
    engine::Tween m_pop;
    engine::Tween m_countPop;
};
