#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::SetLayoutVertical() {
    auto* own = GetNode()->GetComponent<RectTransform>();
    if (!own) return;
    // The content grows downwards from its top edge, so the children are placed from the pivot at the top.
    own->SetPivot({own->Pivot().x, 1.0f});
    float y = padding;
    bool any = false;
    for (Node* child : GetNode()->Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt || !child->ActiveSelf()) continue;
        if (any) y += spacing;
        const float height = rt->Size().y;
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetAnchoredPosition({0.0f, -y});
        y += height;
        any = true;
    }
    own->SetSize({own->Size().x, y + padding});
    RectTransform::LayoutChildren(*GetNode());
}

void VerticalLayoutGroup::Reflect(Fields& f) {
    f.Field("spacing", spacing);
    f.Field("padding", padding);
}

} // namespace engine
