#include "ui/MaskItemView.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

MaskItemView::MaskItemView(engine::Node* itemGO)
    : ItemGO(itemGO), mask(itemGO->GetComponent<engine::UiImage>()) {}

void MaskItemView::SetData(engine::Node& winTR, const glm::vec4& color, float fade, float duration) {
    ItemGO->SetLayer(winTR.Layer());
    ItemGO->SetName("Mask");
    ItemGO->SetParent(winTR.Parent(), false);
    const int index = winTR.SiblingIndex();
    ItemGO->SetSiblingIndex(index);
    // The mask may have come from below the window, which then moved up one place.
    if (winTR.SiblingIndex() < ItemGO->SiblingIndex()) winTR.SetSiblingIndex(ItemGO->SiblingIndex());
    State = UIMaskState::Use;
    ItemGO->SetActive(true);
    fadeTw.Kill();
    if (!mask) return;
    mask->color = glm::vec4(color.r, color.g, color.b, 0.0f);
    mask->raycastTarget = true;
    fadeTw = engine::DoFade(*mask, fade, duration);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    fadeTw.Kill();
    if (!mask) {
        ItemGO->SetActive(false);
        return;
    }
    // A released mask stops taking taps at once; only its fade-out lingers.
    mask->raycastTarget = false;
    engine::Node* item = ItemGO;
    fadeTw = engine::DoFade(*mask, 0.0f, 0.5f).OnComplete([item] { item->SetActive(false); });
}
