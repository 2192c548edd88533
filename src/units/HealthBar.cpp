#include "units/HealthBar.h"

#include "engine/assets/Parts.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace {

const engine::TemplateRequires& kFill =
    engine::TemplateRequires::Register({.owner = "HealthBar",
                                        .component = "HealthBar",
                                        .components = {{"Progress Bar HP/imgBg/imgFill", "UiImage"}}});
// The battle camera; its controller's node is the camera's own node.
const engine::TemplateRequires& kCamera = engine::TemplateRequires::Register(
    {.owner = "HealthBar", .templates = {"Scene/Main"}, .at = "CameraCtrl", .children = {"GameCamera"}});

} // namespace

void HealthBar::Reflect(engine::Fields& f) {
    f.Field("HpGradientTimes", HpGradient.times);
    f.Field("HpGradientColors", HpGradient.colors);
}

void HealthBar::Init() {
    // Without its fill the bar still shows and hides.
    if (const engine::Parts parts(kFill, *GetNode()); parts.Complete())
        imgHpFill = parts.Get<engine::UiImage>("Progress Bar HP/imgBg/imgFill");
    if (engine::Node* rig = GetNode()->GetScene().FindRoot("CameraCtrl"))
        if (const engine::Parts parts(kCamera, *rig); parts.Complete()) m_view = parts.Child("GameCamera");
}

void HealthBar::ShowHpBar(bool show) {
    if (GetNode()->ActiveSelf() != show) GetNode()->SetActive(show);
}

void HealthBar::RefreshHp(float progress, float time) {
    ShowHpBar(time != 0.0f);
    if (!imgHpFill) return;
    // A run still going would carry the fill away from the value set now.
    minusHpTw.Kill();
    if (time == 0.0f) {
        imgHpFill->SetFillAmount(progress);
        return;
    }
    engine::UiImage* fill = imgHpFill;
    // Bound to the bar's life: a bar recycled with its owner mid-run is left alone.
    minusHpTw = engine::DoFillAmount(*fill, progress, time)
                    .SetEase(engine::Ease::Linear)
                    .BindTo(*GetNode())
                    .OnUpdate([this, fill] { fill->color = HpGradient.Evaluate(fill->FillAmount()); });
}

void HealthBar::OnUpdate() {
    if (m_view) GetNode()->SetForward(m_view->Forward());
}

void HealthBar::Recycle() {
    minusHpTw.Kill();
}
