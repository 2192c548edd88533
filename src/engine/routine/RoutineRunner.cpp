#include "engine/routine/RoutineRunner.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

co::suspend_always Routine::promise_type::await_transform(Frames f) {
    wait = Wait::Frames;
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
    if (e.id == m_runningId) {
        m_stopRunning = true;
        return;
    }
    e.handle.destroy();
    e.handle = {};
}

bool RoutineRunner::Resume(std::uint64_t id, Routine::Handle handle) {
    const std::uint64_t outer = m_runningId;
    const bool outerStop = m_stopRunning;
    m_runningId = id;
    m_stopRunning = false;
    handle.promise().wait = Routine::promise_type::Wait::None;
    handle.resume();
    const bool stopped = m_stopRunning;
    m_runningId = outer;
    m_stopRunning = outerStop;
    if (handle.promise().error) {
        std::exception_ptr error = handle.promise().error;
        handle.destroy();
        Forget(id);
        std::rethrow_exception(error);
    }
    if (handle.done() || stopped) {
        handle.destroy();
        Forget(id);
        return false;
    }
    return true;
}

RoutineHandle RoutineRunner::Start(Routine routine, const Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = m_nextId++;
    m_entries.push_back({id, handle, owner});
    if (!Resume(id, handle)) return {};
    return RoutineHandle{id};
}

void RoutineRunner::Forget(std::uint64_t id) {
    for (Entry& e : m_entries)
        if (e.id == id) e.handle = {};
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
Routine DelayRoutine(float seconds, std::function<void()> callback) {
    if (seconds == 0.0f)
        co_await NextFrame{};
    else
        co_await Seconds{seconds};
    if (callback) callback();
}
} // namespace

RoutineHandle RoutineRunner::Delay(float seconds, std::function<void()> callback, const Component* owner) {
    return Start(DelayRoutine(seconds, std::move(callback)), owner);
}

void RoutineRunner::Step() {
    const std::int64_t frame = Time::FrameCount();
    // Routines started during this step are appended and wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = m_entries[i].handle;
        if (!handle) continue;
        auto& p = handle.promise();
        if (p.waitFrame >= frame) continue;
        bool ready = true;
        if (p.wait == Routine::promise_type::Wait::Frames) {
            ready = --p.framesLeft <= 0;
        } else if (p.wait == Routine::promise_type::Wait::Seconds) {
            p.secondsLeft -= p.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            // Summed in double so that sixty steps of 1/60 s reach one second.
            ready = p.secondsLeft <= 1e-9;
        }
        if (!ready) continue;
        Resume(m_entries[i].id, handle);
    }
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.handle; }),
        m_entries.end());
}

void RoutineRunner::Clear() {
    for (Entry& e : m_entries)
        if (e.handle) e.handle.destroy();
    m_entries.clear();
}

} // namespace engine
