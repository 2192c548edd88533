#pragma once

#include "ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Text;
class UiImage;
} // namespace engine

// The local advert's full screen while the advert provider plays one: a countdown to the reward and a
// close button that ends it early (no reward). It closes itself when the advert is over.
class AdWindow : public BaseWindowWrapper<AdWindow> {
    ENGINE_COMPONENT(AdWindow)
public:
    engine::Text* txtCountdown = nullptr;
    engine::UiImage* imgProgress = nullptr;
    engine::Button* btnClose = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

    void OnCloseClick();

private:
    void Refresh();

    int m_closeListener = 0;
    int m_shownSeconds = -1;
};
