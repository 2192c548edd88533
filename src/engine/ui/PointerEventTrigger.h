#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

#include <array>
#include <functional>

namespace engine {

// Forwards pointer events of the kinds it has an entry for to listeners. AddListener creates the
// entry; an entry stays (and keeps taking its kind of event) when its listeners are removed.
class PointerEventTrigger final : public PointerHandler {
    ENGINE_COMPONENT(PointerEventTrigger)
public:
    using Listener = std::function<void(const PointerEventData&)>;

    int AddListener(PointerEventKind kind, Listener listener);
    void RemoveListener(PointerEventKind kind, int id);
    void RemoveAllListeners(PointerEventKind kind);
    bool HasEntry(PointerEventKind kind) const;

    bool HandlesPointer(PointerEventKind kind) const override { return HasEntry(kind); }
    void OnPointerEvent(PointerEventKind kind, const PointerEventData& data) override;

private:
    struct Entry {
        bool exists = false;
        UiEvent<const PointerEventData&> callback;
    };
    std::array<Entry, kPointerEventKindCount> m_entries;
};

} // namespace engine
