/*
 * Checks that a JSON animator graph is either loaded or refused with a message naming the part at
 * fault. The first three tests hand text straight to FromJson; the fixture tests reach graphs
 * through files, templates and instantiated nodes. Broken values yield a null graph, while unknown
 * keys are reported and the graph is still used. The captured log is how the tests tell which rule
 * was applied, so the wording of the messages is part of what they hold fixed.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AnimatorController;

// The events are listed with 0.4 before 0.1 and the any-state transition comes last, so the
// reordering done by the loader shows in the indices tested below. State order is kept, which is
// why States()[0] is Shoot although Idle is the default.
constexpr const char* kGraph = R"({
  "parameters": [
    {"name": "Idle", "type": "bool", "default": true},
    {"name": "State", "type": "int", "default": 2},
    {"name": "Heat", "type": "float", "default": 0.5},
    {"name": "Close", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Shoot", "length": 0.5, "loop": true,
     "curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.25, 90, 0, 0]]}],
     "events": [{"time": 0.4, "value": 1}, {"time": 0.1, "value": 0}]},
    {"name": "Idle", "length": 1}
  ],
  "transitions": [
    {"from": "Idle", "to": "Shoot", "duration": 0.1,
     "conditions": [{"parameter": "Idle", "mode": "equals", "value": false}]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1},
    {"from": "*", "to": "Idle", "conditions": [{"parameter": "Close"}]}
  ]
})";

TEST(AnimGraph, ReadsParametersStatesAndTransitions) {
    const auto g = AnimatorController::FromJson(kGraph, "Anim/Test");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->path, "Anim/Test");
    ASSERT_EQ(g->Parameters().size(), 4u);
    EXPECT_TRUE(g->Parameters()[0].flag);
    EXPECT_EQ(g->Parameters()[1].number, 2.0f);
    EXPECT_EQ(g->Parameters()[3].type, engine::AnimatorParameterType::Trigger);
    EXPECT_EQ(g->DefaultState(), g->FindState("Idle"));
    const engine::AnimationClip& shoot = g->States()[0].clip;
    EXPECT_TRUE(shoot.loop);
    ASSERT_EQ(shoot.events.size(), 2u);
    EXPECT_EQ(shoot.events[0].value, 0); // sorted by time
    // Half way through the 0.25 s between 0 and 90 degrees the arm is at 45, and the x of that
    // quaternion is sin(22.5 degrees), about 0.383.
    EXPECT_NEAR(shoot.curves[0].SampleRotation(0.125f).x,
                glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)).x, 1e-5f);
    // Any-state transitions come first.
    ASSERT_EQ(g->Transitions().size(), 3u);
    // -1 stands for the "*" source. The other two follow in file order, so index 1 is Idle to
    // Shoot with duration 0.1 and index 2 is Shoot to Idle with the exit time.
    EXPECT_EQ(g->Transitions()[0].from, -1);
    EXPECT_TRUE(g->Transitions()[0].consumesTrigger);
    EXPECT_FLOAT_EQ(*g->Transitions()[2].exitTime, 1.0f);
    EXPECT_FLOAT_EQ(g->Transitions()[1].duration, 0.1f);
}

TEST(AnimGraph, MalformedGraphsAreRejectedWithTheReason) {
    // The error text is the part after the common prefix, which the loop adds: first the place,
    // then the rule broken.
    struct Case {
        const char* json;
        const char* error;
    };
    // A curve without a path appears as "" in its messages. Key size depends on the property:
    // alpha takes [time, value], while scale and color take four numbers, and a number too large
    // for a float is refused with the same wording as a wrong count. Conditions depend on the
    // parameter type: a bool only has equals, an int needs a whole number, and a float only has
    // greater or less. A transition with neither conditions nor an exit time is refused, as
    // nothing would say when to take it.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "graph: \"states\" must list at least one state"},
        // Beyond a float: an infinite length once made the clip's time not a number, and sampling a curve
        // at it read past its keys.
        {R"({"states": [{"name": "A", "length": 11e39, "curves": [{"property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]}]}]})",
         "state \"A\": \"length\" is out of range"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "scale", "keys": [[0, 1e39, 1, 1]]}]}]})",
         "state \"A\" curve \"\": each key must be [time, x, y, z]"},
        {R"({"states": [{"name": "A"}]})", "state \"A\": \"length\" is missing"},
        {R"({"states": [{"name": "A", "length": 0}]})", "state \"A\": \"length\" must be above 0"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})",
         "state \"A\": is declared twice"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "value": 0}]}]})",
         "state \"A\": event time 2 is outside the clip"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "value": 0.5}]}]})",
         "state \"A\": event \"value\" must be a whole number"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"path": "x", "property": "colour", "keys": [[0,0,0,0]]}]}]})",
         "state \"A\" curve \"x\": property \"colour\" is not position, rotation, scale, alpha, color or "
         "active"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "alpha", "keys": [[0,1,1,1]]}]}]})",
         "state \"A\" curve \"\": each key must be [time, value]"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "color", "keys": [[0,1]]}]}]})",
         "state \"A\" curve \"\": each key must be [time, x, y, z]"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "scale", "keys": [[0.5,1,1,1],[0.2,1,1,1]]}]}]})",
         "state \"A\" curve \"\": key times must go up"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"property": "scale", "keys": [[0,1,1]]}]}]})",
         "state \"A\" curve \"\": each key must be [time, x, y, z]"},
        {R"({"defaultState": "B", "states": [{"name": "A", "length": 1}]})",
         "graph: default state \"B\" does not exist"},
        {R"({"parameters": [{"name": "p", "type": "string"}], "states": [{"name": "A", "length": 1}]})",
         "parameter \"p\": type \"string\" is not bool, int, float or trigger"},
        {R"({"parameters": [{"name": "p", "type": "int", "default": 1.5}], "states": [{"name": "A", "length": 1}]})",
         "parameter \"p\": \"default\" must be a whole number"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transition A -> B: state \"B\" does not exist"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "*", "to": "A"}]})",
         "transition * -> A: needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Run"}]}]})",
         "transition * -> A condition on \"Run\": parameter does not exist"},
        {R"({"parameters": [{"name": "Run", "type": "bool"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Run", "mode": "greater", "value": 1}]}]})",
         "transition * -> A condition on \"Run\": a bool condition has mode \"equals\""},
        {R"({"parameters": [{"name": "Lv", "type": "int"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Lv", "mode": "equals", "value": true}]}]})",
         "transition * -> A condition on \"Lv\": an int condition needs a whole-number \"value\""},
        {R"({"parameters": [{"name": "Heat", "type": "float"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Heat", "mode": "equals", "value": 1}]}]})",
         "transition * -> A condition on \"Heat\": a float condition has mode \"greater\" or \"less\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps an earlier row's message from satisfying the check.
        engine::LogCapture log;
        EXPECT_EQ(AnimatorController::FromJson(c.json, "Anim/Bad"), nullptr) << c.json;
        // The std::string is needed because two char pointers cannot be added. On failure the last
        // logged line is printed, with a guard because back() on an empty list is undefined.
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string("Animator graph \"Anim/Bad\": ") + c.error))
            << (log.lines.empty() ? std::string("no log") : log.lines.back().text);
    }
}

TEST(AnimGraph, UnknownKeysAreReportedWithTheirPathAndTheGraphStillLoads) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths count from 0, so the second state is /states/1. Each row keeps its required fields
    // beside the unknown one: B still has a length next to lenght, and without it the graph would
    // be refused for the missing length.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "length": 1}], "defaultStat": "A"})", "/defaultStat"},
        {R"({"parameters": [{"name": "p", "type": "bool", "defualt": true}], "states": [{"name": "A", "length": 1}]})",
         "/parameters/0/defualt"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "B", "length": 1, "lenght": 2}]})",
         "/states/1/lenght"},
        {R"({"states": [{"name": "A", "length": 1, "curves": [{"path": "x", "property": "scale", "keys": [[0, 1, 1, 1]], "ease": 1}]}]})",
         "/states/0/curves/0/ease"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1, "arg": 2}]}]})",
         "/states/0/events/1/arg"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "durration": 0.2}]})",
         "/transitions/0/durration"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "Go", "treshold": 1}]}]})",
         "/transitions/0/conditions/0/treshold"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Unlike a bad value, an unknown key does not cost the caller the graph, so the log is the
        // only sign of a misspelt setting.
        EXPECT_NE(AnimatorController::FromJson(c.json, "Anim/Typo"), nullptr) << c.json;
        EXPECT_TRUE(
            log.Has(engine::LogLevel::Error, std::string("Anim/Typo.json: ") + c.error + ": unknown field"))
            << (log.lines.empty() ? std::string("no log") : log.lines.back().text);
        // The exact count of 1 rules out repeats and follow-up errors from the same key.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.json;
    }
}

class AnimGraphAssets : public ::testing::Test {
protected:
    // The templates below name their component type as "Animator", so the animation components
    // have to be registered first.
    void SetUp() override { engine::RegisterAnimComponents(); }
    void Write(const std::string& path, const std::string& text) { assets.WriteFile(path + ".json", text); }

    // Members are destroyed in reverse order, so the assets go first while the engine still
    // exists.
    engine::Engine engine;
    test::TempAssets assets;
};

TEST_F(AnimGraphAssets, TemplatesNameTheGraphByPathAndShareIt) {
    Write("Anim/Soldier", kGraph);
    Write("Prefab/Soldier",
          R"({"name": "Soldier", "components": [{"type": "Animator", "controller": "Anim/Soldier"}],
                               "children": [{"name": "Arm"}]})");
    const engine::Template* t = engine::Assets::LoadTemplate("Prefab/Soldier");
    ASSERT_NE(t, nullptr);
    engine::Node* a = engine::Assets::Instantiate(*t, nullptr);
    // Cloned from the live node, not from the template, so this also checks that copying keeps the
    // controller.
    engine::Node* b = engine::Assets::Clone(*a, nullptr);
    auto* animA = a->GetComponent<engine::Animator>();
    auto* animB = b->GetComponent<engine::Animator>();
    ASSERT_NE(animA, nullptr);
    ASSERT_NE(animB, nullptr);
    EXPECT_TRUE(animA->HasController());
    // Comparing addresses shows one graph shared by both animators, so what an animator is doing,
    // such as its current state, must be kept outside it.
    EXPECT_EQ(animA->Controller(), animB->Controller());
    EXPECT_TRUE(animB->CurrentStateInfo().IsName("Idle"));
    EXPECT_EQ(AnimatorController::Load("Anim/Soldier").get(), animA->Controller());
}

TEST_F(AnimGraphAssets, AMissingOrBrokenGraphLeavesTheAnimatorWithoutController) {
    // This graph exists but fails validation, while Anim/Missing is never written, so the two
    // animators below fail in different ways.
    Write("Anim/Broken", R"({"states": []})");
    Write("Prefab/Zombie",
          R"({"name": "Zombie", "components": [{"type": "Animator", "controller": "Anim/Missing"}],
                              "children": [{"name": "Body", "components": [{"type": "Animator",
                                            "controller": "Anim/Broken"}]}]})");
    // Starts before the template is loaded, so that errors from loading and from building are both
    // caught.
    engine::LogCapture log;
    // A bad graph must not stop the node tree from being built; only the two animators end up
    // without a controller.
    engine::Node* z = engine::Assets::Instantiate(*engine::Assets::LoadTemplate("Prefab/Zombie"), nullptr);
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->GetComponent<engine::Animator>()->HasController());
    EXPECT_FALSE(z->Find("Body")->GetComponent<engine::Animator>()->HasController());
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "Animator graph \"Anim/Broken\": graph: \"states\" must list at least one state"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3); // the broken graph, and each field's missing resource
    // Playing without a graph says so and changes nothing.
    z->GetComponent<engine::Animator>()->Play("Walk");
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Animator on \"Zombie\": no graph to play \"Walk\""));
}

} // namespace
