/*
 * Prepares the UI canvases and keeps them fitted to the screen. Awake resolves the canvases, caps
 * the frame rate and starts a short routine that measures windowScale. Update compares the screen
 * with the size stored by RefreshRatios and reapplies the match when it differs. SortWindow
 * repeats the setup before it hangs a window on the canvas chosen by CanvasOf.
 */
#include "ui/UIRootTwoD.h"

#include "core/CoDelegator.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "logic/Util.h"

#include <algorithm>

namespace {

// If the canvas or its rectangle is missing, windowScale stays as it was, so readers must cope
// with zero.
engine::Routine MeasureWindowScale(engine::Canvas* systemCanvas) {
    co_await engine::Frames{2};
    if (systemCanvas)
        if (const auto* rect = systemCanvas->GetRectTransform()) UIRootTwoD::windowScale = rect->Size();
}

} // namespace

float UIRootTwoD::MatchFor(int width, int height) {
    if (height <= 0) return 1.0f;
    // At 1080 × 1920 the ratio is 0.5625, giving 0.0125, almost pure width. At 3:4 it is 0.95, and
    // a square screen is clamped to 1.
    return std::clamp((static_cast<float>(width) / static_cast<float>(height) - 0.56f) * 5.0f, 0.0f, 1.0f);
}

void UIRootTwoD::Reflect(engine::Fields& f) {
    f.Field("MaxRate", MaxRate);
    f.Ref("normalCanvas", normalCanvas);
    f.Ref("modalCanvas", modalCanvas);
    f.Ref("tipCanvas", tipCanvas);
    f.Ref("systemCanvas", systemCanvas);
}

void UIRootTwoD::Awake() {
    SingletonMonoBehavior<UIRootTwoD>::Awake();
    // A duplicate root stops here, before it can touch the frame rate or start a second
    // measurement.
    if (&Instance() != this) return;
    InitCanvas();
    StartRoutine(MeasureWindowScale(systemCanvas));
}

void UIRootTwoD::InitCanvas() {
    // The cap never exceeds the display: 60 on a 120 Hz screen stays 60, on a 50 Hz screen it
    // becomes 50.
    engine::Screen::SetTargetFrameRate(std::min(MaxRate, engine::Screen::RefreshRate()));
    // normalCanvas stands for all four: once it is set, none of the others is looked up, so
    // references set through Reflect must come as a complete set.
    if (!normalCanvas) {
        engine::Node* root = GetNode();
        normalCanvas = Util::GetChildControl<engine::Canvas>(root, "NormalPanel");
        modalCanvas = Util::GetChildControl<engine::Canvas>(root, "ModalPanel");
        tipCanvas = Util::GetChildControl<engine::Canvas>(root, "TipsPanel");
        systemCanvas = Util::GetChildControl<engine::Canvas>(root, "SystemPanel");
    }
    RefreshRatios();
}

void UIRootTwoD::RefreshRatios() {
    m_width = engine::Screen::Width();
    m_height = engine::Screen::Height();
    const float match = MatchFor(m_width, m_height);
    for (engine::Canvas* canvas : {normalCanvas, modalCanvas, tipCanvas, systemCanvas})
        if (canvas)
            if (auto* scaler = canvas->GetNode()->GetComponent<engine::CanvasScaler>())
                scaler->SetMatchWidthOrHeight(match);
}

void UIRootTwoD::Update() {
    if (engine::Screen::Width() != m_width || engine::Screen::Height() != m_height) RefreshRatios();
}

engine::Canvas* UIRootTwoD::CanvasOf(WindowType type) const {
    switch (type) {
    case WindowType::Normal:
        return normalCanvas;
    case WindowType::Modal:
        return modalCanvas;
    case WindowType::Tips:
        return tipCanvas;
    case WindowType::System:
        return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Node& winTransform, WindowType winType) {
    // Resolves the canvases even when a window arrives before Awake has run. If the type has no
    // canvas, the window keeps its parent.
    InitCanvas();
    if (engine::Canvas* canvas = CanvasOf(winType)) winTransform.SetParent(canvas->GetNode(), false);
}
