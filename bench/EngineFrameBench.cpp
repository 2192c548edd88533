// Cost of the engine's own frame work: the per-frame callbacks of many live components, a routine per
// component, and pool-style reuse (reparent, activate, deactivate, reparent back) once a frame.
#include "engine/frame/Engine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Node.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks build their scene in a local Engine before the timed loop, so only the loop body
// is measured. One ticks a crowd of moving nodes with blinking children; the other takes an
// eight-part piece through a full round trip between two parents and then ticks. Walker supplies
// the moving component in both.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)
public:
    void Update() override { GetNode()->Translate({0.0f, 0.0f, 0.01f}); }
};

// Loops without end. Routines started together wait the same 0.5 s, so at 1/60 s a tick their
// nodes toggle in a burst about every 30 ticks.
engine::Routine Blink(engine::Node* n) {
    for (;;) {
        co_await engine::Seconds{0.5};
        n->SetActive(!n->ActiveSelf());
    }
}

void BM_FrameWithLiveComponents(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* n = scene.CreateNode("walker");
        n->AddComponent<Walker>();
        engine::RoutineRunner::Instance().Start(Blink(scene.CreateNode("fx", n)));
    }
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    // Counts one item per walker per tick, so the 100 and 1000 runs compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithLiveComponents)->Arg(100)->Arg(1000);

void BM_PoolStyleReuse(benchmark::State& state) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::Node* pool = scene.CreateNode("Pool");
    engine::Node* world = scene.CreateNode("World");
    engine::Node* piece = scene.CreateNode("piece", pool);
    for (int i = 0; i < 8; ++i) scene.CreateNode("part", piece)->AddComponent<Walker>();
    for (auto _ : state) {
        piece->SetParent(world, true);
        piece->SetActive(true);
        piece->SetActive(false);
        piece->SetParent(pool, true);
        engine.Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PoolStyleReuse);

} // namespace

BENCHMARK_MAIN();
