#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that receives pointer events from the event system. An event goes to the nearest node,
// from the hit graphic's node up, that has an active handler for its kind; every such handler on
// that node receives it.
class PointerHandler : public Component {
public:
    ~PointerHandler() override;

    virtual bool HandlesPointer(PointerEventKind kind) const = 0;
    virtual void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) = 0;
};

} // namespace engine
