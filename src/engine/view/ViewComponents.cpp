/*
 * Lists by hand the view's component types for the registry; a new one is added with its include
 * and its own Register line, as nothing here finds types by itself.
 */
#include "engine/view/ViewComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/view/Camera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"

namespace engine {

void RegisterViewComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<Text3D>();
}

} // namespace engine
