#pragma once

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Text;
class UiImage;
} // namespace engine

class SettlementPanel;

// The revive offer after the bus is destroyed: revive by advert, or give up and settle the run. The
// offer lasts ReviveTime seconds, shown as a ring that empties; when it runs out the run is given up.
class GameOverPanel {
public:
    static constexpr float SlideTime = 0.5f;
    // Long enough to read the offer and reach the button; the advert's own time does not count.
    static constexpr float ReviveTime = 9.0f;

    engine::Node* ItemGo = nullptr;
    engine::RectTransform* Trans = nullptr;
    engine::Button* btnAd = nullptr;
    engine::Button* btnNext = nullptr;
    SettlementPanel* settlementPanel = nullptr;
    engine::UiImage* countdownRing = nullptr;
    engine::Text* txtCountdown = nullptr;
    // The window's full-screen rectangle: slides move by its size in canvas units.
    engine::RectTransform* screen = nullptr;

    ~GameOverPanel();

    // Slides in from above the screen and starts the offer's countdown.
    void OnOpen();
    // The countdown, by real seconds; it stands still while an advert plays or the bus is being revived.
    void Tick(float unscaledDelta);
    float TimeLeft() const { return m_timeLeft; }
    bool Counting() const { return m_counting; }
    void OnBtnADClick();
    // Only while the bus waits for a revive, so a second tap settles nothing twice.
    void OnBtnNextClick();

private:
    void Relive();
    void ShowCountdown();

    engine::Tween m_slide;
    float m_timeLeft = 0.0f;
    bool m_counting = false;
    int m_shownSeconds = -1;
};
