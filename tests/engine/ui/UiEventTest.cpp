/*
 * Changes an event's listener list from inside its own listeners and checks who is called, using a
 * string or counter that the lambdas share. Additions wait for the next call, while removals also
 * affect the call in progress.
 */
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UiEvent, ListenersChangingTheListWhileItRuns) {
    engine::UiEvent<int> event;
    std::string calls;
    int self = 0;
    // The id is captured by reference because it is known only after AddListener returns.
    self = event.AddListener([&](int v) {
        calls += "a" + std::to_string(v);
        event.RemoveListener(self);
        event.AddListener([&](int w) { calls += "c" + std::to_string(w); });
    });
    const int b = event.AddListener([&](int v) { calls += "b" + std::to_string(v); });

    event.Invoke(1); // the added one waits for the next call
    EXPECT_EQ(calls, "a1b1");
    EXPECT_EQ(event.ListenerCount(), 2);
    event.Invoke(2);
    EXPECT_EQ(calls, "a1b1b2c2");

    event.RemoveListener(b);
    event.RemoveListener(b); // twice is harmless
    event.Invoke(3);
    EXPECT_EQ(calls, "a1b1b2c2c3");
}

TEST(UiEvent, RemoveAllFromInsideStopsTheRest) {
    engine::UiEvent<> event;
    int later = 0;
    event.AddListener([&] { event.RemoveAllListeners(); });
    event.AddListener([&] { ++later; });
    event.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.ListenerCount(), 0);
    // Clearing the list during a call leaves the event usable.
    event.AddListener([&] { ++later; });
    event.Invoke();
    EXPECT_EQ(later, 1);
}

} // namespace
