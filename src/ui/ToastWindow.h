#pragma once

#include "core/Payload.h"
#include "engine/routine/RoutineRunner.h"
#include "ui/BaseWindowWrapper.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Text;
} // namespace engine

// The self-closing message toast: shown for closeTime seconds (scaled), then its "Close" animation
// plays and the window closes 0.5 s later. With its button it also forces a dimming mask.
class ToastWindow : public BaseWindowWrapper<ToastWindow> {
    ENGINE_COMPONENT(ToastWindow)
public:
    engine::Text* txtTitle = nullptr;
    engine::Animator* m_anim = nullptr;
    engine::Button* btnClose = nullptr;
    float curTime = 0.0f;
    float closeTime = 1.5f;
    engine::RoutineHandle coDelay;
    bool delayPending = false;

    void ShowTip(bool needBtn, const std::string& titleStr, const Payload& objs = Payload());

    // Every toast text shown in this process, oldest first.
    static const std::vector<std::string>& ShownTips() { return s_shown; }
    static void ClearShownTips() { s_shown.clear(); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

private:
    void OnCloseClick();
    void StopDelay();

    int m_closeListener = 0;
    static inline std::vector<std::string> s_shown;
};
