/*
 * Keeps one slot per event kind, indexed by the enum's value, so the enum must stay contiguous
 * from 0 and match kPointerEventKindCount.
 */
#include "engine/ui/PointerEventTrigger.h"

namespace engine {

int PointerEventTrigger::AddListener(PointerEventKind kind, Listener listener) {
    Entry& entry = m_entries[static_cast<std::size_t>(kind)];
    entry.exists = true;
    // The id belongs to this kind's callback alone; RemoveListener needs the same kind with it.
    return entry.callback.AddListener(std::move(listener));
}

void PointerEventTrigger::RemoveListener(PointerEventKind kind, int id) {
    m_entries[static_cast<std::size_t>(kind)].callback.RemoveListener(id);
}

void PointerEventTrigger::RemoveAllListeners(PointerEventKind kind) {
    m_entries[static_cast<std::size_t>(kind)].callback.RemoveAllListeners();
}

bool PointerEventTrigger::HasEntry(PointerEventKind kind) const {
    return m_entries[static_cast<std::size_t>(kind)].exists;
}

void PointerEventTrigger::OnPointerEvent(PointerEventKind kind, const PointerEventData& data) {
    Entry& entry = m_entries[static_cast<std::size_t>(kind)];
    // A kind that never had a listener added is dropped.
    if (entry.exists) entry.callback.Invoke(data);
}

} // namespace engine
