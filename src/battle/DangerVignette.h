#pragma once

#include "core/SingletonMonoBehavior.h"

namespace engine {
class UiImage;
}

// The red edge of the screen while the bus is low on health, pulsing as a warning. It lies first on
// the normal canvas, under every window, and never takes a tap.
class DangerVignette : public SingletonMonoBehavior<DangerVignette> {
    ENGINE_COMPONENT(DangerVignette)

public:
    static constexpr float kPulse = 0.8f; // seconds of one pulse
    static constexpr float kLow = 0.55f;  // the edge's alpha between pulses
    static constexpr float kHigh = 1.0f;  // and at their peak

    void Show(bool show);
    bool IsShown() const { return m_shown; }
    // The edge's alpha this frame (0 while hidden).
    float Alpha() const;

    void Update() override;

private:
    bool Make();

    engine::UiImage* m_image = nullptr;
    bool m_shown = false;
    float m_time = 0.0f;
};
