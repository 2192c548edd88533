#include "engine/frame/Engine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;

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

} // namespace
