/*
 * Walks up the node tree to find a graphic's root canvas and the opacity its groups leave it; the
 * default hit test accepts the whole rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Material.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetNode()->GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    Canvas* found = nullptr;
    // There is no break here: the walk runs to the root, so the outermost canvas wins over nested
    // ones.
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) found = c;
    return found;
}

float Graphic::GroupAlpha() const {
    const Canvas* canvas = GetCanvas();
    float alpha = 1.0f;
    for (const Node* n = GetNode(); n; n = n->Parent()) {
        // A node may carry several groups and the enabled ones all multiply: 0.5 and 0.5 give
        // 0.25.
        for (const auto& c : n->Components())
            if (auto* group = ComponentAs<CanvasGroup>(c.get()); group && group->Enabled())
                alpha *= group->alpha;
        if (canvas && n == canvas->GetNode()) break;
    }
    return alpha;
}

bool Graphic::IsRaycastLocationValid(glm::vec2) const {
    return true;
}

void Graphic::Reflect(Fields& f) {
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
    f.AssetRef("material", material);
}

} // namespace engine
