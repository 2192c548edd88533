/*
 * Runs one covering transition as a tween sequence: close the blinds, run the begin action, open
 * them, run the over action, then return the view to the pool. State marks the view as taken from
 * SetData until the last callback, and WindowMgr picks views by it.
 */
#include "ui/WindowChangeMaskView.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Material.h"
#include "logic/Util.h"

namespace {

constexpr const char* kBlinds = "_BlindsValue";

} // namespace

WindowChangeMaskView::WindowChangeMaskView(engine::Node* itemGO) : ItemGO(itemGO) {
    if (const auto* image = itemGO->GetComponent<engine::UiImage>()) maskMaterial = image->material;
}

void WindowChangeMaskView::SetData(engine::Node& winTr, float openDuration, float closeDuration,
                                   std::function<void()> beginAction, std::function<void()> overAction) {
    Util::SetExpandActive(ItemGO, true);
    ItemGO->SetLayer(winTr.Layer());
    ItemGO->SetParent(winTr.Parent(), false);
    ItemGO->SetAsLastSibling();
    State = UIMaskState::Use;
    // Stops an earlier run first, so its callbacks cannot fire in the middle of the new one.
    circleTw.Kill();

    // The tween lambdas hold this shared_ptr copy, so the material lives as long as they do. With
    // no material they read 0 and write nothing, yet both actions still run in order.
    std::shared_ptr<engine::Material> material = maskMaterial;
    auto blinds = [material](float end, float duration) {
        return engine::Tween::To<float>([material] { return material ? material->GetFloat(kBlinds) : 0.0f; },
                                        [material](float v) {
                                            if (material) material->SetFloat(kBlinds, v);
                                        },
                                        end, duration);
    };
    if (material) material->SetFloat(kBlinds, 0.0f);
    engine::Node* item = ItemGO;
    circleTw = engine::Sequence::Create();
    circleTw.Append(blinds(1.0f, openDuration).SetEase(engine::Ease::OutQuad))
        .AppendCallback([item, begin = std::move(beginAction)] {
            if (begin) begin();
            // The begin action may open a window, which moves itself to the front, so the mask is
            // raised again.
            item->SetAsLastSibling();
        })
        .Append(blinds(0.0f, closeDuration).SetEase(engine::Ease::InQuad))
        .AppendCallback([this, item, over = std::move(overAction)] {
            if (over) over();
            // Freed only after the over action, so a transition started from there takes another
            // view.
            State = UIMaskState::None;
            item->SetActive(false);
        });
}
