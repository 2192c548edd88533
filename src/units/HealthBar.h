#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "units/ColorGradient.h"

namespace engine {
class UiImage;
}

// The hit-point bar over a zombie or the bus: hidden while untouched, its fill runs down to the new
// share on a hit, coloured by the gradient, and it faces the battle camera.
class HealthBar : public engine::Component {
    ENGINE_COMPONENT(HealthBar)
public:
    engine::UiImage* imgHpFill = nullptr;
    engine::Tween minusHpTw;
    // Authored as "HpGradientTimes" and "HpGradientColors".
    ColorGradient HpGradient;

    void Reflect(engine::Fields& f) override;

    // Finds the fill image "Progress Bar HP/imgBg/imgFill" and the battle camera.
    void Init();
    void ShowHpBar(bool show);
    // Shown exactly when time != 0. Time 0 sets the fill at once (the owners' reset); otherwise the fill
    // runs linearly from where it is to `progress` over `time` seconds, replacing a running run.
    void RefreshHp(float progress, float time);
    // Called each frame by the owner.
    void OnUpdate();
    void Recycle();

private:
    engine::Node* m_view = nullptr; // the battle camera's node
};
