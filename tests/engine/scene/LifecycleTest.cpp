/*
 * Pins down when components get their callbacks as nodes are activated, disabled, extended and
 * destroyed, and which components a lookup finds. Probe writes its callbacks to the shared list
 * g_calls, and a test compares that list with the expected order. Creating, enabling and
 * destroying act at once, while Start, Update and LateUpdate come only from engine.Tick. Tests
 * often clear the list after their setup, so that only the calls of the step in question remain.
 */
#include "engine/frame/Engine.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all probes, so calls from several components keep their true order. It outlives a test
// and must be emptied before the next.
std::vector<std::string> g_calls;

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    // Prefix of the log entries. Adding a probe to an active node already logs Awake and OnEnable,
    // so an id set afterwards shows only in later calls.
    std::string id = "p";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
};

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::Engine engine;
    // Declared after engine because it is initialized from it, and members are built in order of
    // declaration.
    engine::Scene& scene = engine.GetScene();
};

using Calls = std::vector<std::string>;

// Start belongs to the first frame, not to the adding, and runs once: the second Tick brings only
// Update and LateUpdate.
TEST_F(SceneLifecycle, AddToActiveNodeAwakesAtOnceAndStartsBeforeFirstUpdate) {
    engine::Node* n = scene.CreateNode("n");
    n->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));
    engine.Tick(1 / 60.f);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.Update",
                              "p.LateUpdate"}));
}

TEST_F(SceneLifecycle, InactiveNodeDefersAwakeUntilActivation) {
    engine::Node* parent = scene.CreateNode("parent");
    engine::Node* n = scene.CreateNode("n", parent);
    // The node's own flag stays on. An inactive parent alone is enough to hold back Awake.
    parent->SetActive(false);
    n->AddComponent<Probe>();
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "p.OnDisable");
    // Re-activating an already awoken component only enables it again.
    g_calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"p.OnEnable"}));
}

TEST_F(SceneLifecycle, SettingTheSameActiveFlagFiresNothing) {
    engine::Node* n = scene.CreateNode("n");
    n->AddComponent<Probe>();
    g_calls.clear();
    n->SetActive(true);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneLifecycle, DisabledComponentGetsNoFrameCallbacks) {
    engine::Node* n = scene.CreateNode("n");
    Probe* p = n->AddComponent<Probe>();
    // Switched off before any frame has run, so Start is still owed and comes in the first frame
    // after enabling.
    p->SetEnabled(false);
    g_calls.clear();
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    p->SetEnabled(true);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls, (Calls{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(SceneLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : engine::Component {
        ENGINE_COMPONENT(Spawner)
    public:
        void Update() override {
            if (!done) {
                // Built by hand because Awake runs inside AddComponent: the id has to be set
                // before that to appear in the first entry.
                auto late = std::make_unique<Probe>();
                late->id = "late";
                GetNode()->AddComponent(std::move(late));
            }
            // Without the flag every Update would add another probe.
            done = true;
        }
        bool done = false;
    };
    scene.CreateNode("n")->AddComponent<Spawner>();
    engine.Tick(1 / 60.f);
    // The newcomer gets nothing more in the frame that created it, not even the LateUpdate that
    // follows.
    EXPECT_EQ(g_calls, (Calls{"late.Awake", "late.OnEnable"}));
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls,
              (Calls{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneLifecycle, DeactivationStopsOwnedRoutines) {
    struct Waiter : engine::Component {
        ENGINE_COMPONENT(Waiter)
    public:
        int steps = 0;
        engine::Routine Loop() {
            for (;;) {
                ++steps;
                co_await engine::NextFrame{};
            }
        }
        // The routine runs to its first wait right here, so steps is 1 before any frame and 2
        // after one Tick.
        void OnEnable() override { StartRoutine(Loop()); }
    };
    engine::Node* n = scene.CreateNode("n");
    Waiter* w = n->AddComponent<Waiter>();
    engine.Tick(1 / 60.f);
    EXPECT_EQ(w->steps, 2);
    n->SetActive(false);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(w->steps, 2);
}

TEST_F(SceneLifecycle, GetComponentFindsBaseTypesOnTheNodeOnly) {
    // Inherits Probe's type key, yet a lookup for the non-final Probe must find it.
    struct Derived : Probe {};
    engine::Node* parent = scene.CreateNode("parent");
    engine::Node* child = scene.CreateNode("child", parent);
    child->AddComponent(std::make_unique<Derived>());
    EXPECT_NE(child->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(parent->GetComponent<Probe>(), nullptr);
    EXPECT_NE(parent->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(scene.FindComponent<Probe>(), child->GetComponent<Probe>());
}

class Keyed final : public engine::Component {
    ENGINE_COMPONENT(Keyed)
};
// Final, but with its base's type key.
class Unkeyed final : public Probe {};

// Final types are told apart by their own type key; a final type without one falls back on RTTI.
TEST_F(SceneLifecycle, GetComponentOfAFinalTypeFindsExactlyThatType) {
    engine::Node* n = scene.CreateNode("n");
    n->AddComponent<Probe>();
    EXPECT_EQ(n->GetComponent<Keyed>(), nullptr);
    // Unkeyed shares its key with the Probe already on the node, so comparing keys alone would
    // wrongly return that Probe.
    EXPECT_EQ(n->GetComponent<Unkeyed>(), nullptr);
    auto* keyed = n->AddComponent<Keyed>();
    auto* unkeyed = static_cast<Unkeyed*>(n->AddComponent(std::make_unique<Unkeyed>()));
    EXPECT_EQ(n->GetComponent<Keyed>(), keyed);
    EXPECT_EQ(n->GetComponent<Unkeyed>(), unkeyed);
    std::vector<Keyed*> all;
    n->GetComponentsInChildren(all);
    EXPECT_EQ(all, std::vector<Keyed*>{keyed});
}

TEST_F(SceneLifecycle, DestroyedNodeDisablesAtOnceAndFreesAtFrameEnd) {
    engine::Node* n = scene.CreateNode("n");
    scene.CreateNode("child", n)->AddComponent<Probe>()->id = "c";
    // Taken with both nodes in place; destroying the parent takes the child along, hence the drop
    // of 2.
    const int before = scene.NodeCount();
    g_calls.clear();
    n->Destroy();
    // The child's component is disabled during the Destroy call itself, while the nodes are gone
    // only after the next frame.
    EXPECT_EQ(g_calls, (Calls{"c.OnDisable"}));
    engine.Tick(1 / 60.f);
    EXPECT_EQ(scene.NodeCount(), before - 2);
    EXPECT_EQ(scene.FindRoot("n"), nullptr);
}

} // namespace
