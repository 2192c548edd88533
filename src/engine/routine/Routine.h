#pragma once

#include "engine/routine/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a running routine waits for before its next step.
struct NextFrame {};
struct Frames {
    int count = 1;
};
struct Seconds {
    double seconds = 0.0;
    bool unscaled = false;
};

// A routine: a coroutine that runs over several frames (`co_await NextFrame{}`, `co_await Seconds{2}`).
// It does nothing until handed to RoutineRunner::Start, which runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frames, Seconds };
        Wait wait = Wait::None;
        int framesLeft = 0;
        double secondsLeft = 0.0;
        bool unscaled = false;
        std::int64_t waitFrame = 0; // the frame in which the wait began: it never counts
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        co::suspend_always await_transform(NextFrame) { return await_transform(Frames{1}); }
        co::suspend_always await_transform(Frames f);
        co::suspend_always await_transform(Seconds s);
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

} // namespace engine
