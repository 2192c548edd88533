#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/NodeRef.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

// A handle to a started routine; 0 is "none". Stopping a finished routine is harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs started routines once per frame, after the per-frame callbacks.
// A wait begun in frame F is first checked in frame F+1: `Seconds{s}` resumes on the first frame whose
// accumulated (scaled or unscaled) time since then reaches s; `NextFrame` resumes in the next frame.
class RoutineRunner {
public:
    static RoutineRunner& Instance();

    // Runs the routine at once up to its first wait. `owner` (optional) stops it when the owner is
    // disabled or its node deactivates. The routine belongs to the current life of `requester`, by
    // default the owner's node: once that life ends (the node went to a new owner) it ends quietly,
    // not resumed again; a requester that is merely hidden keeps it running.
    RoutineHandle Start(Routine routine, const Component* owner = nullptr, NodeRef requester = {});
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    // Calls `callback` after `seconds` of scaled time; 0 means on the next frame. Ends as Start says.
    RoutineHandle Delay(float seconds, std::function<void()> callback, const Component* owner = nullptr,
                        NodeRef requester = {});

    void Step();
    void Clear();

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        const Component* owner = nullptr;
        NodeRef requester;
        // Its body is executing (a routine started inside another nests): a stop waits for it to suspend.
        bool running = false;
        bool stopAsked = false;
    };
    // Resumes the entry at `index` until its next wait; returns false when the routine has finished. A
    // routine that finished, stopped or threw is destroyed and forgotten (the exception goes on to the
    // caller). Entries are only removed at the end of Step, so the index stays valid.
    bool Resume(std::size_t index);
    void Kill(Entry& e);

    std::vector<Entry> m_entries;
    std::uint64_t m_nextId = 1;
};

} // namespace engine
