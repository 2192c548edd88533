/*
 * Has the event system forget a dying handler's node, if it has one.
 */
#include "engine/ui/PointerHandler.h"

#include "engine/ui/EventSystem.h"

namespace engine {

PointerHandler::~PointerHandler() {
    if (GetNode()) EventSystem::Instance().Forget(GetNode());
}

} // namespace engine
