/*
 * Checks how animations start, blend, restart and report their events. A test asks for a state
 * through AnimatorMgr::PlayAnimation, or through an AnimatorEventProxy on the same node, then
 * advances the engine in fixed frames and reads the current state, its normalized time or the
 * collected events. A play call takes effect before the next tick, while events arrive as ticks
 * pass, so the event tests hand their handler to Init before they play and run frames.
 */
#include "units/AnimatorMgr.h"
#include "engine/anim/Animator.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "units/AnimatorEventProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walk loops for 2 s with an event 5 at 0.5 s; Attack plays once for 1 s with events 0 and 1.
constexpr const char* kGraph = R"({
  "parameters": [{"name": "Idle", "type": "bool", "default": true}, {"name": "State", "type": "int"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 2, "loop": true, "events": [{"time": 0.5, "value": 5}]},
    {"name": "Attack", "length": 1, "events": [{"time": 0.25, "value": 0}, {"time": 0.75, "value": 1}]}
  ]
})";

// Sets up one "Body" node whose Animator plays kGraph and so begins in Idle. The node and animator
// pointers are borrowed from the engine's scene and are usable only while the engine member lives.
class UnitsAnimator : public ::testing::Test {
protected:
    UnitsAnimator() {
        body = engine.GetScene().CreateNode("Body");
        animator = body->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorController::FromJson(kGraph, "Anim/Test"));
    }
    // A frame is 1/60 s, so Run(30) plays half a second: a quarter of Walk's 2 s, or half of
    // Attack's 1 s.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    std::string State() const { return std::string(animator->CurrentStateInfo().name); }

    engine::Engine engine;
    engine::LogCapture log;
    engine::Node* body = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(UnitsAnimator, AnUnusableAnimatorWarnsAndPlaysNothing) {
    engine::Node* empty = engine.GetScene().CreateNode("Empty");
    auto* noController = empty->AddComponent<engine::Animator>();
    engine::Node* off = engine.GetScene().CreateNode("Off");
    auto* disabled = off->AddComponent<engine::Animator>();
    disabled->SetController(engine::AnimatorController::FromJson(kGraph, "Anim/Test"));
    disabled->SetEnabled(false);
    engine::Node* asleep = engine.GetScene().CreateNode("Asleep");
    auto* inactive = asleep->AddComponent<engine::Animator>();
    asleep->SetActive(false);

    struct Case {
        engine::Animator* animator;
        const char* warning;
    };
    // Each case has a different obstacle and its own message: no animator, a disabled component,
    // an inactive node, no controller. The second and third share the word "disabled".
    for (const Case& c : {Case{nullptr, "[AnimatorMgr] Animator is null"},
                          Case{disabled, "[AnimatorMgr] Animator Off is disabled"},
                          Case{inactive, "[AnimatorMgr] Animator Asleep is disabled"},
                          Case{noController, "[AnimatorMgr] Empty has no controller"}}) {
        // Emptied for each case, so the count below covers one call and shows that a refusal logs
        // exactly one line.
        log.lines.clear();
        EXPECT_EQ(AnimatorMgr::PlayAnimation(c.animator, "Walk"), 0.0f) << c.warning;
        // Has to be an ASSERT, because the next checks index lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << c.warning;
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.lines[0].text, c.warning);
    }
    // The disabled animator has a controller with a Walk state, so staying in Idle shows that the
    // call stopped before it changed anything.
    EXPECT_EQ(std::string(disabled->CurrentStateInfo().name), "Idle");
}

TEST_F(UnitsAnimator, PlayAppliesAtOnceFromTheOffsetAndReturnsTheLength) {
    // The offset is a fraction of the state, not seconds: 0.1 is 0.2 s into Walk. The returned
    // length is still the full 2 s, not the 1.8 s that remain.
    EXPECT_FLOAT_EQ(AnimatorMgr::PlayAnimation(animator, "Walk", 0.0f, 0.1f), 2.0f);
    EXPECT_EQ(State(), "Walk");
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.1f, 1e-6f);

    // With a blend time the new state already counts as the current one, although the transition
    // from Walk is still running.
    EXPECT_FLOAT_EQ(AnimatorMgr::PlayAnimation(animator, "Attack", 0.25f), 1.0f);
    EXPECT_EQ(State(), "Attack");
    EXPECT_TRUE(animator->IsInTransition());
}

TEST_F(UnitsAnimator, WithoutRepeatAPlayingStateRunsOnAndWithRepeatItRestarts) {
    AnimatorMgr::PlayAnimation(animator, "Walk");
    // 30 frames are 0.5 s, or 0.25 of Walk, which clears the 0.2 checked below. A restart would
    // therefore show as a clear drop in normalized time.
    Run(30);
    const float playing = animator->CurrentStateInfo().normalizedTime;
    ASSERT_GT(playing, 0.2f);
    // The length comes back even when the call leaves the state running, so a caller can't tell
    // from it whether a restart took place.
    EXPECT_FLOAT_EQ(AnimatorMgr::PlayAnimation(animator, "Walk", 0.0f, 0.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, playing);
    AnimatorMgr::PlayAnimation(animator, "Walk", 0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.0f);

    // A finished one-shot state starts again even without repeat.
    AnimatorMgr::PlayAnimation(animator, "Attack");
    // 70 frames are about 1.17 s, past the end of the 1 s Attack, which doesn't loop.
    Run(70);
    ASSERT_GE(animator->CurrentStateInfo().normalizedTime, 1.0f);
    AnimatorMgr::PlayAnimation(animator, "Attack", 0.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.0f);
}

// Adds the proxy to the node that already holds the Animator. Init then finds that animator and
// stores it in anim.
class UnitsAnimatorEventProxy : public UnitsAnimator {
protected:
    UnitsAnimatorEventProxy() { proxy = body->AddComponent<AnimatorEventProxy>(); }
    AnimatorEventProxy* proxy = nullptr;
    std::vector<int> events;
};

TEST_F(UnitsAnimatorEventProxy, RelaysTheClipsEventsToEveryHandler) {
    proxy->Init([this](int v) { events.push_back(v); });
    EXPECT_EQ(proxy->anim, animator);
    proxy->PlayAnim("Attack");
    Run(60);
    EXPECT_EQ(events, (std::vector<int>{0, 1}));

    // A second Init adds a second handler.
    proxy->Init([this](int v) { events.push_back(100 + v); });
    events.clear();
    proxy->PlayAnim("Attack");
    // 20 frames are 0.33 s, past Attack's event at 0.25 s but short of the one at 0.75 s. Value 0
    // thus reaches both handlers once, in the order they were added.
    Run(20);
    EXPECT_EQ(events, (std::vector<int>{0, 100}));
}

TEST_F(UnitsAnimatorEventProxy, AHandlerMayPlayTheNextStateOnTheSameAnimator) {
    proxy->Init([this](int v) {
        events.push_back(v);
        // Changes the state while an event of the old one is being delivered. Attack gives way at
        // 0.25 s and Walk's event follows 0.5 s later, at about 0.75 s, inside the 60 frames run
        // below.
        if (v == 0) proxy->PlayAnim("Walk", 0.0f, 0.0f, true);
    });
    proxy->PlayAnim("Attack");
    Run(60);
    // Attack's second event never comes: Walk took over and reached its own event.
    EXPECT_EQ(events, (std::vector<int>{0, 5}));
    EXPECT_EQ(State(), "Walk");
}

TEST_F(UnitsAnimatorEventProxy, PauseHoldsTheStateAndItsEventsUntilPlay) {
    proxy->Init([this](int v) { events.push_back(v); });
    proxy->PlayAnim("Attack");
    // Paused before any frame has run, so the normalized time must stay at exactly 0.
    proxy->PauseAnim();
    Run(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalizedTime, 0.0f);
    // Without a state name PlayAnim resumes the held state; both events then arrive as if the
    // pause had not happened.
    proxy->PlayAnim();
    Run(60);
    EXPECT_EQ(events, (std::vector<int>{0, 1}));
}

TEST_F(UnitsAnimatorEventProxy, SetsParametersAndRebindsToTheDefaults) {
    // A null handler is accepted, and Init still binds the animator that the setters need.
    proxy->Init(nullptr);
    proxy->SetAnimBool("Idle", false);
    proxy->SetAnimInt("State", 3);
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_EQ(animator->GetInteger("State"), 3);
    proxy->PlayAnim("Walk");
    // Rebinding drops the playing state and both values set above. "Idle" returns to the true
    // given in the graph, and "State", which has no default there, to 0.
    proxy->RebindAnim();
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_EQ(animator->GetInteger("State"), 0);
}

TEST_F(UnitsAnimatorEventProxy, WithoutAnAnimatorPlayWarnsAndTheRestDoesNothing) {
    engine::Node* bare = engine.GetScene().CreateNode("Bare");
    auto* lonely = bare->AddComponent<AnimatorEventProxy>();
    lonely->Init(nullptr);
    EXPECT_EQ(lonely->PlayAnim("Walk"), 0.0f);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "[AnimatorMgr] Animator is null"));
    // These calls have no result to check; the test passes if they return without an animator or a
    // handler.
    lonely->SetAnimBool("Idle", true);
    lonely->PauseAnim();
    lonely->RebindAnim();
    lonely->AnimEvent(1);
}

} // namespace
