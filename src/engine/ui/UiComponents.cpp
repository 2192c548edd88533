/*
 * Hands the concrete UI component types to the ComponentRegistry, one Register call per type.
 */
#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// A new UI component needs its own line here and its header included above. Base classes are left
// out: Text and UiImage are listed but not their base Graphic, and ScrollRect but not
// PointerHandler.
void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<UiImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<PointerEventTrigger>();
    ComponentRegistry::Register<GraphicRaycaster>();
    ComponentRegistry::Register<RectMask>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
}

} // namespace engine
