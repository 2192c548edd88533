#pragma once

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
} // namespace engine

// The end of a run: the wave reached and its diamond reward, paid once by collect (or doubled after an
// advert), then home with the upgrade window open.
class SettlementPanel {
public:
    static constexpr float SlideTime = 0.5f;
    // The entry pop and the reward's count-up from nothing, on real time.
    static constexpr float PopTime = 0.35f;
    static constexpr float CountUpTime = 0.8f;

    engine::Node* ItemGo = nullptr;
    engine::RectTransform* Trans = nullptr;
    engine::Button* btnAd = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtReward = nullptr;
    engine::Node* newRecordTr = nullptr;
    double reward = 0.0;
    // `screen` is the window's full-screen rectangle: slides move by its size in canvas units.
    engine::RectTransform* screen = nullptr;

    ~SettlementPanel();

    // Before the battle state becomes GameOver, which records the best wave.
    void SetData(int wave);
    // Shows the panel: sliding in from the right, or popping up in place; the reward counts up to its
    // amount.
    void OnOpen(bool isSlide);
    void OnBtnADClick();
    void OnBtnCollectClick();
    // Pays at most once per SetData; a second tap or a late advert reward pays nothing.
    void GetReward(bool isAD);
    bool Paid() const { return m_paid; }

private:
    void CountUp();
    void ShowReward(double amount);

    engine::Tween m_slide;
    engine::Tween m_count;
    bool m_paid = false;
    double m_owed = 0.0; // the reward owed until it is collected
};
