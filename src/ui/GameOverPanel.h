#pragma once

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Node;
class RectTransform;
} // namespace engine

class SettlementPanel;

// The revive offer after the bus is destroyed: revive by advert, or give up and settle the run.
class GameOverPanel {
public:
    static constexpr float SlideTime = 0.5f;

    engine::Node* ItemGo = nullptr;
    engine::RectTransform* Trans = nullptr;
    engine::Button* btnAd = nullptr;
    engine::Button* btnNext = nullptr;
    SettlementPanel* settlementPanel = nullptr;
    // The window's full-screen rectangle: slides move by its size in canvas units.
    engine::RectTransform* screen = nullptr;

    ~GameOverPanel();

    // Slides in from above the screen.
    void OnOpen();
    void OnBtnADClick();
    // Only while the bus waits for a revive, so a second tap settles nothing twice.
    void OnBtnNextClick();

private:
    void Relive();

    engine::Tween m_slide;
};
