#include "engine/routine/RoutineRunner.h"
#include "engine/frame/Engine.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::RoutineRunner;

class Routines : public ::testing::Test {
protected:
    engine::Engine engine;
    RoutineRunner& runner = RoutineRunner::Instance();
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
};

TEST_F(Routines, StartRunsTheBodyAtOnceUpToTheFirstWait) {
    int step = 0;
    auto body = [&]() -> engine::Routine {
        step = 1;
        co_await engine::NextFrame{};
        step = 2;
    };
    runner.Start(body());
    EXPECT_EQ(step, 1);
    Frames(1);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(runner.RunningCount(), 0);
}

TEST_F(Routines, DelayOfZeroRunsOnTheNextFrameNotTheSame) {
    int calls = 0;
    struct Caller : engine::Component {
        ENGINE_COMPONENT(Caller)
    public:
        int* calls = nullptr;
        void Update() override {
            if (!asked) RoutineRunner::Instance().Delay(0.0f, [c = calls] { ++*c; });
            asked = true;
        }
        bool asked = false;
    };
    engine.GetScene().CreateNode("n")->AddComponent<Caller>()->calls = &calls;
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, SecondsCountScaledOrUnscaledTime) {
    int scaled = 0, unscaled = 0;
    auto wait = [](int& flag, bool useUnscaled) -> engine::Routine {
        co_await engine::Seconds{1.0, useUnscaled};
        flag = 1;
    };
    engine::Time::SetTimeScale(0.5f);
    runner.Start(wait(scaled, false));
    runner.Start(wait(unscaled, true));
    Frames(59);
    EXPECT_EQ(unscaled, 0);
    Frames(1); // sixty steps of 1/60 s reach one second exactly
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    Frames(60);
    EXPECT_EQ(scaled, 1);
}

// Float steps of 0.1 s sum to a hair below 0.3f and 0.6f: the waits still end on the step reaching them.
TEST_F(Routines, FloatWaitsEndOnTheTenthSecondStepThatReachesThem) {
    std::vector<long long> at;
    runner.Delay(0.3f, [&] { at.push_back(engine::Time::FrameCount()); });
    auto wait = [&]() -> engine::Routine {
        co_await engine::Seconds{0.6f};
        at.push_back(engine::Time::FrameCount());
    };
    runner.Start(wait());
    Frames(10, 0.1f);
    EXPECT_EQ(at, (std::vector<long long>{3, 6}));
}

TEST_F(Routines, StopByHandleIsSafeAlsoWhenFinishedOrFromInside) {
    int steps = 0;
    engine::RoutineHandle self;
    auto loop = [&]() -> engine::Routine {
        for (;;) {
            if (++steps == 3) RoutineRunner::Instance().Stop(self);
            co_await engine::NextFrame{};
        }
    };
    self = runner.Start(loop());
    Frames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(runner.IsRunning(self));
    runner.Stop(self); // already finished: harmless
    auto once = []() -> engine::Routine { co_return; };
    EXPECT_FALSE(runner.Start(once())); // finished at once: no handle
}

// A routine started inside another may stop the outer one, by handle or by deactivating its owner,
// while the outer body is still running: the outer one ends at its next wait, not under its own feet.
TEST_F(Routines, StoppingARoutineWhoseBodyIsStillRunningEndsItAtItsNextWait) {
    struct Owner : engine::Component {
        ENGINE_COMPONENT(Owner)
    };
    engine::Node* window = engine.GetScene().CreateNode("window");
    Owner* owner = window->AddComponent<Owner>();
    int byHandle = 0, byOwner = 0;
    engine::RoutineHandle outer;
    auto stopOuter = [&]() -> engine::Routine {
        runner.Stop(outer);
        co_return;
    };
    auto closeWindow = [&]() -> engine::Routine {
        window->SetActive(false);
        co_return;
    };
    auto loop = [&](int& steps, bool viaOwner) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            if (++steps == 2) {
                runner.Start(viaOwner ? closeWindow() : stopOuter());
                ++steps; // the body goes on to its wait
            }
        }
    };
    outer = runner.Start(loop(byHandle, false));
    owner->StartRoutine(loop(byOwner, true));
    Frames(5);
    EXPECT_EQ(byHandle, 3);
    EXPECT_EQ(byOwner, 3);
    EXPECT_EQ(runner.RunningCount(), 0);
}

TEST_F(Routines, RoutineStartedInsideAnotherWaitsForTheNextFrame) {
    std::vector<int> order;
    auto inner = [&]() -> engine::Routine {
        order.push_back(2);
        co_await engine::NextFrame{};
        order.push_back(4);
    };
    auto outer = [&]() -> engine::Routine {
        co_await engine::NextFrame{};
        order.push_back(1);
        RoutineRunner::Instance().Start(inner());
        order.push_back(3);
    };
    runner.Start(outer());
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// A delayed call or a routine belongs to the life of the node it was asked for: hiding the node keeps
// it, handing the node to a new owner ends it unrun.
TEST_F(Routines, DelaysAndOwnedRoutinesEndWithTheLifeOfTheirNode) {
    struct Owner : engine::Component {
        ENGINE_COMPONENT(Owner)
    };
    struct Case {
        const char* name;
        bool renew;
        int expected;
    };
    for (const Case c : {Case{"hidden", false, 1}, Case{"renewed", true, 0}}) {
        SCOPED_TRACE(c.name);
        engine::Node* boot = engine.GetScene().CreateNode("boot");
        Owner* delegator = boot->AddComponent<Owner>();
        engine::Node* zombie = engine.GetScene().CreateNode("zombie");
        engine::Node* limb = engine.GetScene().CreateNode("limb", zombie);
        Owner* own = limb->AddComponent<Owner>();
        int delayed = 0, owned = 0;
        runner.Delay(
            0.5f, [&] { ++delayed; }, delegator, engine::NodeRef(zombie));
        auto later = [&]() -> engine::Routine {
            co_await engine::Seconds{0.5};
            ++owned;
        };
        own->StartRoutine(later());
        Frames(10);
        if (c.renew)
            zombie->Renew();
        else
            zombie->SetActive(false);
        // A hidden owner stops its own routines; the delay asked on the boot object goes on.
        Frames(30);
        EXPECT_EQ(delayed, c.expected);
        EXPECT_EQ(owned, 0);
        EXPECT_EQ(runner.RunningCount(), 0);
    }
}

TEST_F(Routines, ARoutineOfARenewedNodeIsNotResumedAgain) {
    struct Owner : engine::Component {
        ENGINE_COMPONENT(Owner)
    };
    engine::Node* soldier = engine.GetScene().CreateNode("soldier");
    Owner* owner = soldier->AddComponent<Owner>();
    int steps = 0;
    auto loop = [&]() -> engine::Routine {
        for (;;) {
            if (++steps == 3) soldier->Renew(); // recycles itself, then goes on to its wait
            co_await engine::NextFrame{};
        }
    };
    owner->StartRoutine(loop());
    Frames(10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(runner.RunningCount(), 0);
    // Asked for a life already over, nothing runs at all.
    const engine::NodeRef old(soldier);
    soldier->Renew();
    int calls = 0;
    EXPECT_FALSE(runner.Delay(
        0.0f, [&] { ++calls; }, nullptr, old));
    Frames(2);
    EXPECT_EQ(calls, 0);
}

} // namespace
