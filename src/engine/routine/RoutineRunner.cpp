/*
 * Drives coroutines kept in a vector. Start resumes the body at once, each co_await stores its
 * wait in the promise, and Step counts that wait down once per call and resumes the body when it
 * has run out. A null handle marks an ended entry, which stays in place until Step has finished
 * its loop, so the indexes used by nested resumes stay valid.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/scene/Component.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

co::suspend_always Routine::promise_type::await_transform(Frames f) {
    wait = Wait::Frames;
    // Counts below 1 become 1, the same as NextFrame. Frames{3} begun in frame 10 resumes in frame
    // 13, after going 2, 1, 0.
    framesLeft = f.count < 1 ? 1 : f.count;
    waitFrame = Time::FrameCount();
    return {};
}

co::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = Wait::Seconds;
    secondsLeft = s.seconds;
    unscaled = s.unscaled;
    waitFrame = Time::FrameCount();
    return {};
}

RoutineRunner& RoutineRunner::Instance() {
    static RoutineRunner runner;
    return runner;
}

void RoutineRunner::Kill(Entry& e) {
    if (!e.handle) return;
    // A coroutine must not be destroyed while its body is executing, so a running entry is only
    // flagged and Resume destroys it at the next suspension.
    if (e.running) {
        e.stopAsked = true;
        return;
    }
    e.handle.destroy();
    e.handle = {};
}

bool RoutineRunner::Resume(std::size_t index) {
    // By index throughout: routines started inside the body grow the vector.
    Routine::Handle handle = m_entries[index].handle;
    m_entries[index].running = true;
    handle.promise().wait = Routine::promise_type::Wait::None;
    handle.resume();
    Entry& e = m_entries[index];
    e.running = false;
    const bool finished = handle.done() || e.stopAsked || handle.promise().error;
    if (!finished) return true;
    // Copied out first, because the exception pointer lives in the promise and goes with the
    // coroutine frame.
    const std::exception_ptr error = handle.promise().error;
    handle.destroy();
    e.handle = {};
    if (error) std::rethrow_exception(error);
    return false;
}

RoutineHandle RoutineRunner::Start(Routine routine, const Component* owner, NodeRef requester) {
    if (requester.Empty() && owner) requester = NodeRef(owner->GetNode());
    // On this return the parameter still owns the coroutine and frees it; after Release the entry
    // does.
    if (requester.Dead()) return {};
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = m_nextId++;
    m_entries.push_back({id, handle, owner, requester});
    // A routine that ends before its first wait gives the empty handle.
    if (!Resume(m_entries.size() - 1)) return {};
    return RoutineHandle{id};
}

void RoutineRunner::Stop(RoutineHandle h) {
    if (!h) return;
    for (Entry& e : m_entries)
        if (e.id == h.id) Kill(e);
}

void RoutineRunner::StopOwnedBy(const Component* owner) {
    if (!owner) return;
    for (Entry& e : m_entries)
        if (e.owner == owner) Kill(e);
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    if (!h) return false;
    for (const Entry& e : m_entries)
        if (e.id == h.id) return static_cast<bool>(e.handle);
    return false;
}

int RoutineRunner::RunningCount() const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return static_cast<bool>(e.handle); }));
}

namespace {
// Parameters are taken by value, so the coroutine frame keeps the callback alive across the wait.
Routine DelayRoutine(float seconds, std::function<void()> callback) {
    if (seconds == 0.0f)
        co_await NextFrame{};
    else
        co_await Seconds{seconds};
    if (callback) callback();
}
} // namespace

RoutineHandle RoutineRunner::Delay(float seconds, std::function<void()> callback, const Component* owner,
                                   NodeRef requester) {
    return Start(DelayRoutine(seconds, std::move(callback)), owner, requester);
}

void RoutineRunner::Step() {
    const std::int64_t frame = Time::FrameCount();
    // Routines started during this step are appended and wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = m_entries[i].handle;
        if (!handle) continue;
        if (m_entries[i].requester.Dead()) {
            Kill(m_entries[i]);
            continue;
        }
        auto& p = handle.promise();
        if (p.waitFrame >= frame) continue;
        bool ready = true;
        if (p.wait == Routine::promise_type::Wait::Frames) {
            ready = --p.framesLeft <= 0;
        } else if (p.wait == Routine::promise_type::Wait::Seconds) {
            // Seconds{1} at 0.4 per frame leaves 0.6, 0.2 and -0.2, and resumes on the third
            // frame. The overshoot is dropped.
            p.secondsLeft -= p.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            ready = p.secondsLeft <= Time::kReachTolerance;
        }
        if (!ready) continue;
        Resume(i);
    }
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.handle; }),
        m_entries.end());
}

void RoutineRunner::Clear() {
    for (Entry& e : m_entries)
        if (e.handle) e.handle.destroy();
    // m_nextId is not reset, so old handles match no later routine.
    m_entries.clear();
}

} // namespace engine
