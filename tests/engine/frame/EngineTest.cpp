#include "engine/frame/Engine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;
// The per-frame calls of components only (the recorders of systems stay registered).
std::vector<std::string> g_calls;

class Recorder : public engine::FrameSystem {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void Tick() override { g_order.push_back(m_name); }

private:
    std::string m_name;
};

class Behaviour : public engine::Component {
    ENGINE_COMPONENT(Behaviour)
public:
    void Update() override {
        g_order.push_back("Update");
        engine::RoutineRunner::Instance().Delay(0.0f, [] { g_order.push_back("routine"); });
    }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
};

// The order every frame takes; trigger events, animation events and tween callbacks rely on it.
TEST(EngineFrame, RunsThePhasesInTheDocumentedOrder) {
    static Recorder physics("physics"), animators("animators"), tweens("tweens");
    engine::Engine::RegisterSystem(engine::Phase::Tweens, &tweens);
    engine::Engine::RegisterSystem(engine::Phase::Physics, &physics);
    engine::Engine::RegisterSystem(engine::Phase::Animators, &animators);

    engine::Engine engine;
    engine.GetScene().CreateNode("n")->AddComponent<Behaviour>();
    engine.Tick(1 / 60.f);
    g_order.clear();
    engine.Tick(1 / 60.f); // the delayed call of frame 1 runs in frame 2's routine phase
    EXPECT_EQ(g_order, (std::vector<std::string>{"physics", "Update", "routine", "animators", "tweens",
                                                 "LateUpdate"}));
}

class UpdateOnly : public engine::Component {
    ENGINE_COMPONENT(UpdateOnly)
public:
    std::string name;
    void Update() override { g_calls.push_back(name + ".Update"); }
};

class LateOnly : public engine::Component {
    ENGINE_COMPONENT(LateOnly)
public:
    std::string name;
    void LateUpdate() override { g_calls.push_back(name + ".LateUpdate"); }
};

class StartOnly : public engine::Component {
    ENGINE_COMPONENT(StartOnly)
public:
    void Start() override { g_calls.push_back("Start"); }
};

// Its Update comes from its base.
class DerivedUpdate : public UpdateOnly {
    ENGINE_COMPONENT(DerivedUpdate)
};

TEST(EngineFrame, ComponentTypesKnowWhichFrameCallsTheyOverride) {
    EXPECT_EQ(Behaviour().FrameCalls(), engine::kCallsUpdate | engine::kCallsLateUpdate);
    EXPECT_EQ(UpdateOnly().FrameCalls(), engine::kCallsUpdate);
    EXPECT_EQ(LateOnly().FrameCalls(), engine::kCallsLateUpdate);
    EXPECT_EQ(StartOnly().FrameCalls(), 0);
    EXPECT_EQ(DerivedUpdate().FrameCalls(), engine::kCallsUpdate);
}

// Components of types with and without per-frame calls, mixed: the calls keep the order of enabling,
// a re-enabled one goes last, and one with neither still gets its Start.
TEST(EngineFrame, FrameCallsKeepTheOrderOfEnabling) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    auto* a = scene.CreateNode("a")->AddComponent<UpdateOnly>();
    a->name = "a";
    scene.CreateNode("s")->AddComponent<StartOnly>();
    auto* b = scene.CreateNode("b")->AddComponent<LateOnly>();
    b->name = "b";
    auto* c = scene.CreateNode("c")->AddComponent<DerivedUpdate>();
    c->name = "c";
    g_calls.clear();
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start", "a.Update", "c.Update", "b.LateUpdate"}));

    a->SetEnabled(false);
    a->SetEnabled(true);
    b->GetNode()->SetActive(false);
    g_calls.clear();
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "a.Update"}));
    b->GetNode()->SetActive(true);
    g_calls.clear();
    engine.Tick(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Update", "a.Update", "b.LateUpdate"}));
}

} // namespace
