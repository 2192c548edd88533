#include "engine/anim/Animator.h"
#include "engine/anim/AnimatedColor.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Animator;

// Records each event as "value@frame".
class Recorder : public engine::Component, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(Recorder)
public:
    std::vector<std::string> events;
    std::function<void(int)> onEvent;
    void OnAnimationEvent(int value) override {
        events.push_back(std::to_string(value) + "@" + std::to_string(engine::Time::FrameCount()));
        if (onEvent) onEvent(value);
    }
};

using Events = std::vector<std::string>;

// Shoot loops for 0.5 s with events 0 at 0.1 s and 1 at 0.4 s; Reload plays once (1 s) with event 7 at
// its start and 8 at 0.5 s. The arm swings x 0 -> 1 over Shoot, and y 0 -> 2 over Reload.
constexpr const char* kGraph = R"({
  "parameters": [
    {"name": "Shoot", "type": "bool"},
    {"name": "Level", "type": "int"},
    {"name": "Heat", "type": "float"},
    {"name": "Hurt", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Shoot", "length": 0.5, "loop": true,
     "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0]]}],
     "events": [{"time": 0.1, "value": 0}, {"time": 0.4, "value": 1}]},
    {"name": "Reload", "length": 1,
     "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
                {"path": "Arm", "property": "scale", "keys": [[0, 2, 2, 2]]}],
     "events": [{"time": 0, "value": 7}, {"time": 0.5, "value": 8}]},
    {"name": "Hit", "length": 0.5},
    {"name": "Veteran", "length": 1, "loop": true},
    {"name": "Hot", "length": 1, "loop": true}
  ],
  "transitions": [
    {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Shoot", "mode": "equals", "value": true}]},
    {"from": "Shoot", "to": "Idle", "duration": 0.25,
     "conditions": [{"parameter": "Shoot", "mode": "equals", "value": false}]},
    {"from": "Idle", "to": "Veteran", "conditions": [{"parameter": "Level", "mode": "greater", "value": 2}]},
    {"from": "Idle", "to": "Hot", "conditions": [{"parameter": "Heat", "mode": "greater", "value": 0.5}]},
    {"from": "Hot", "to": "Idle", "conditions": [{"parameter": "Heat", "mode": "less", "value": 0.5}]},
    {"from": "*", "to": "Hit", "conditions": [{"parameter": "Hurt"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1}
  ]
})";

class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        node = engine.GetScene().CreateNode("Soldier");
        arm = engine.GetScene().CreateNode("Arm", node);
        arm->SetLocalPosition({5, 5, 5});
        recorder = node->AddComponent<Recorder>();
        animator = node->AddComponent<Animator>();
        animator->SetController(engine::AnimatorController::FromJson(kGraph, "Anim/Test"));
        ASSERT_TRUE(animator->HasController());
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    std::string State() const { return std::string(animator->CurrentStateInfo().name); }
    // Shoot stays while its bool is set; otherwise the graph fades back to Idle.
    void PlayShoot() {
        animator->SetBool("Shoot", true);
        animator->Play("Shoot");
    }

    engine::Engine engine;
    engine::Node* node = nullptr;
    engine::Node* arm = nullptr;
    Recorder* recorder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, EventsFireOncePerPassAtTheirTimes) {
    PlayShoot();
    Run(60);
    // 0.1, 0.4, then 0.6, 0.9 in the second pass of the loop.
    EXPECT_EQ(recorder->events, (Events{"0@6", "1@24", "0@36", "1@54"}));
    // One long step passes both loops' events in order.
    recorder->events.clear();
    engine.Tick(1.0f);
    EXPECT_EQ(recorder->events, (Events{"0@61", "1@61", "0@61", "1@61"}));
}

TEST_F(AnimatorFixture, ClipDrivesTheChildPoseAndUnanimatedChannelsReturnToDefault) {
    PlayShoot();
    animator->Evaluate(0.0f);
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(0, 0, 0));
    Run(15);
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-4f);
    Run(30); // 0.75 s: a quarter into the second pass
    EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-4f);
    animator->Play("Reload");
    Run(90); // non-looping: holds its last key after 1 s
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(arm->LocalScale(), glm::vec3(2));
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 1.5f, 1e-4f);
    // Idle animates nothing: the arm goes back to the pose it had when the animator bound it.
    animator->SetBool("Shoot", false);
    animator->Play("Idle");
    animator->Evaluate(0.0f);
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(5, 5, 5));
    EXPECT_EQ(arm->LocalScale(), glm::vec3(1));
}

TEST_F(AnimatorFixture, PlayWithAnOffsetStartsPartWayInAndIsVisibleAtOnce) {
    animator->Play("Reload", 0.1f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Reload"));
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().length, 1.0f);
    animator->Evaluate(0.0f);
    EXPECT_NEAR(arm->LocalPosition().y, 0.2f, 1e-5f);
    EXPECT_TRUE(recorder->events.empty()); // a zero step fires nothing
    Run(30);
    // The event at 0 lies before the offset; the one at 0.5 s is reached after 0.4 s.
    EXPECT_EQ(recorder->events, (Events{"8@24"}));
    // An event right at the start time fires on the first step.
    recorder->events.clear();
    animator->Play("Reload");
    Run(1);
    EXPECT_EQ(recorder->events, (Events{"7@31"}));
}

TEST_F(AnimatorFixture, SpeedZeroAndDisabledRaiseNoEventsAndHoldThePose) {
    PlayShoot();
    Run(3);
    animator->SetSpeed(0.0f);
    const glm::vec3 held = arm->LocalPosition();
    Run(60);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(arm->LocalPosition(), held);
    animator->SetSpeed(1.0f);
    Run(3);
    EXPECT_EQ(recorder->events, (Events{"0@66"}));

    recorder->events.clear();
    animator->SetEnabled(false);
    arm->SetLocalPosition({9, 9, 9});
    Run(60);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(9, 9, 9));
    animator->Evaluate(0.5f);
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(9, 9, 9));
}

TEST_F(AnimatorFixture, CrossFadeBlendsThePoseAndOnlyTheIncomingStateRaisesEvents) {
    animator->Play("Reload");
    Run(24); // arm at y 0.8; Reload's event 8 at 0.5 s still ahead
    recorder->events.clear();
    animator->SetBool("Shoot", true);
    animator->CrossFade("Shoot", 0.5f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Shoot"));
    EXPECT_TRUE(animator->IsInTransition());
    Run(15);
    // Half-way: between Reload's pose when the fade began (0, 0.8, 0) and Shoot's (0.5, 0, 0).
    EXPECT_NEAR(arm->LocalPosition().x, 0.25f, 1e-3f);
    EXPECT_NEAR(arm->LocalPosition().y, 0.4f, 1e-3f);
    Run(21);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(arm->LocalPosition().x, 0.2f, 1e-3f); // 0.1 s into Shoot's second pass
    EXPECT_EQ(arm->LocalPosition().y, 0.0f);
    Run(18);
    EXPECT_EQ(recorder->events, (Events{"0@30", "1@48", "0@60", "1@78"}));
}

TEST_F(AnimatorFixture, HandlerSwitchingStateStopsTheOldClipsEventsForThatStep) {
    recorder->onEvent = [&](int value) {
        if (value == 0) animator->Play("Reload");
    };
    PlayShoot();
    engine.Tick(0.45f); // passes 0.1 (switches) and would pass 0.4
    EXPECT_EQ(recorder->events, (Events{"0@1"}));
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Reload"));
    EXPECT_NEAR(arm->LocalPosition().y, 0.0f, 1e-6f); // Reload shown from its start
    Run(1);
    EXPECT_EQ(recorder->events, (Events{"0@1", "7@2"}));

    // A cross-fade from a handler, even re-entering through Evaluate(0), works the same way.
    recorder->events.clear();
    recorder->onEvent = [&](int value) {
        if (value != 8) return;
        animator->CrossFade("Shoot", 0.1f);
        animator->Evaluate(0.0f);
    };
    engine.Tick(0.6f);
    EXPECT_EQ(recorder->events, (Events{"8@3"}));
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Shoot"));
    EXPECT_TRUE(animator->IsInTransition());
}

TEST_F(AnimatorFixture, TransitionsFollowParametersTriggersAndExitTimes) {
    struct Step {
        std::function<void()> act;
        int frames;
        const char* state;
    };
    const Step steps[] = {
        {[&] { animator->SetBool("Shoot", true); }, 1, "Shoot"},
        {[&] { animator->SetBool("Shoot", false); }, 1, "Idle"},
        {[&] { animator->SetInteger("Level", 2); }, 20, "Idle"},
        {[&] { animator->SetInteger("Level", 3); }, 1, "Veteran"},
        {[&] { animator->SetTrigger("Hurt"); }, 1, "Hit"},
        {[] {}, 29, "Hit"}, // the exit time of 1 is reached after 0.5 s
        {[] {}, 1, "Idle"}, // the trigger was used up: no second hit
        {[&] {
             animator->SetInteger("Level", 0);
             animator->SetFloat("Heat", 0.6f);
         },
         1, "Hot"},
        {[&] { animator->SetFloat("Heat", 0.5f); }, 5, "Hot"},
        {[&] { animator->SetFloat("Heat", 0.4f); }, 1, "Idle"},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.act();
        Run(s.frames);
        EXPECT_EQ(State(), s.state) << "step " << i++;
    }
    EXPECT_FALSE(animator->GetBool("Shoot"));
    EXPECT_EQ(animator->GetInteger("Level"), 0);
}

TEST_F(AnimatorFixture, AnyStateTriggerRestartsTheStateItLeadsTo) {
    animator->SetTrigger("Hurt");
    Run(10);
    animator->SetTrigger("Hurt");
    Run(1);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Hit"));
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorFixture, RebindRestoresPoseStateAndParameters) {
    animator->SetInteger("Level", 5);
    animator->Play("Reload");
    Run(30);
    animator->Rebind();
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(5, 5, 5));
    EXPECT_EQ(arm->LocalScale(), glm::vec3(1));
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(animator->GetInteger("Level"), 0);
    Run(5);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
}

// Float steps of 0.1 s sum to a hair below 0.3 and 0.7: events and exit times there still come on the
// step that reaches them, once per pass.
TEST(Animator, TenthSecondStepsReachEventsAndExitTimesOnTime) {
    engine::Engine engine;
    engine::Node* node = engine.GetScene().CreateNode("Zombie");
    Recorder* recorder = node->AddComponent<Recorder>();
    Animator* animator = node->AddComponent<Animator>();
    animator->SetController(engine::AnimatorController::FromJson(R"({
      "states": [
        {"name": "Walk", "length": 0.6, "loop": true, "events": [{"time": 0.3, "value": 3}]},
        {"name": "Attack", "length": 0.7, "events": [{"time": 0.7, "value": -1}]},
        {"name": "Idle", "length": 1}
      ],
      "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1}]
    })",
                                                                 "Anim/Tenths"));
    for (int i = 0; i < 10; ++i) engine.Tick(0.1f);
    EXPECT_EQ(recorder->events, (Events{"3@3", "3@9"}));
    animator->Play("Attack");
    for (int i = 0; i < 7; ++i) engine.Tick(0.1f);
    EXPECT_EQ(recorder->events, (Events{"3@3", "3@9", "-1@17"}));
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
}

// A tinted thing, as a UI graphic is.
class Tint : public engine::Component, public engine::AnimatedColor {
    ENGINE_COMPONENT(Tint)
public:
    glm::vec4 color{0.2f, 0.4f, 0.6f, 1.0f};
    glm::vec4 GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

TEST(AnimatorCurves, AlphaColourAndTheActiveFlagFollowTheirKeysAndReturnToDefault) {
    engine::Engine engine;
    engine::Node* root = engine.GetScene().CreateNode("Toast");
    engine::Node* panel = engine.GetScene().CreateNode("Panel", root);
    engine::Node* badge = engine.GetScene().CreateNode("Badge", root);
    Tint* tint = panel->AddComponent<Tint>();
    auto* animator = root->AddComponent<Animator>();
    engine::LogCapture log;
    animator->SetController(engine::AnimatorController::FromJson(R"({
      "parameters": [{"name": "Close", "type": "trigger"}],
      "states": [
        {"name": "Show", "length": 1},
        {"name": "Close", "length": 1, "curves": [
          {"path": "Panel", "property": "alpha", "keys": [[0, 1], [1, 0]]},
          {"path": "Panel", "property": "color", "keys": [[0, 1, 1, 1], [1, 1, 0, 0]]},
          {"path": "Badge", "property": "active", "keys": [[0, 1], [0.5, 0]]},
          {"path": "Badge", "property": "alpha", "keys": [[0, 1]]},
          {"property": "active", "keys": [[0, 0]]}]}
      ],
      "transitions": [{"from": "*", "to": "Close", "conditions": [{"parameter": "Close"}]}]
    })",
                                                                 "Anim/Toast"));
    // The badge has nothing to tint and the root cannot switch itself off: both curves are left out.
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "Animator on \"Toast\": graph \"Anim/Toast\" state \"Close\" "
                        "animates the colour of \"Badge\", which has no graphic"));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning,
                "Animator on \"Toast\": graph \"Anim/Toast\" state \"Close\" switches its own node off "
                "and on, which would stop it; the curve is left out"));
    animator->SetTrigger("Close");
    for (int i = 0; i < 15; ++i) engine.Tick(1.0f / 60.0f); // 0.25 s into Close
    EXPECT_NEAR(tint->color.a, 0.75f, 0.03f);
    EXPECT_NEAR(tint->color.g, 0.75f, 0.03f) << "colour keys leave the alpha to the alpha curve";
    EXPECT_FLOAT_EQ(tint->color.r, 1.0f);
    EXPECT_TRUE(badge->ActiveSelf());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(root->ActiveSelf());
    for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
    EXPECT_EQ(tint->color, glm::vec4(1, 0, 0, 0));

    // Back to the default state: every channel shows the value it had when bound.
    animator->Rebind();
    EXPECT_EQ(tint->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_TRUE(badge->ActiveSelf());
}

// A step over many passes of a looping clip fires the events of the latest 64 only: a clip a fuzzer made
// 1e-30 s long once took one pass per 1e-30 s of the step (and overflowed the pass count).
TEST(Animator, AStepOverManyPassesFiresTheLatestSixtyFour) {
    struct Case {
        const char* length;
        float step;
        std::size_t least, most;
    };
    // 0, 0.5 and 1 s; then the latest 64 of 1000 passes; then at most one, as 64 passes of 1e-30 s are
    // below the precision of the step's end.
    const Case cases[] = {{"0.5", 1.0f, 3, 3}, {"0.001", 1.0f, 64, 64}, {"1e-30", 1.0f / 60.0f, 0, 1}};
    for (const Case& c : cases) {
        engine::Engine engine;
        engine::Node* node = engine.GetScene().CreateNode("Zombie");
        Recorder* recorder = node->AddComponent<Recorder>();
        Animator* animator = node->AddComponent<Animator>();
        animator->SetController(engine::AnimatorController::FromJson(
            std::string(R"({"states": [{"name": "A", "loop": true, "length": )") + c.length +
                R"(, "events": [{"time": 0, "value": 1}]}]})",
            "Anim/Short"));
        animator->Evaluate(c.step);
        EXPECT_GE(recorder->events.size(), c.least) << c.length;
        EXPECT_LE(recorder->events.size(), c.most) << c.length;
    }
}

// A time that is not a number (an infinite clip times 0 once made one) finds no key after it: it samples
// the first key instead of reading past the last.
TEST(AnimCurve, NotANumberSamplesTheFirstKey) {
    engine::AnimationCurve curve;
    curve.times = {0.0f, 1.0f};
    curve.values = {glm::vec3(1.0f), glm::vec3(2.0f)};
    curve.rotations = {glm::quat(1, 0, 0, 0), glm::quat(0, 1, 0, 0)};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(curve.SampleVector(nan), glm::vec3(1.0f));
    EXPECT_EQ(curve.SampleRotation(nan), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(curve.SampleVector(0.5f), glm::vec3(1.5f));
}

TEST_F(AnimatorFixture, MisuseIsReported) {
    engine::LogCapture log;
    animator->Play("Fly");
    animator->SetBool("Level", true);
    animator->SetTrigger("Jump");
    animator->SetSpeed(-1.0f);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "Animator on \"Soldier\": graph \"Anim/Test\" has no state \"Fly\""));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "Animator on \"Soldier\": parameter \"Level\" is int, not bool"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "Animator on \"Soldier\": graph \"Anim/Test\" has no parameter \"Jump\""));
    EXPECT_EQ(animator->Speed(), 0.0f);
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Idle"));
}

} // namespace
