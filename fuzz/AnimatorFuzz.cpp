// An animator graph of any bytes: read, and when it reads, played on a node with a child for its curves:
// every parameter set and every trigger pulled while frames of different lengths pass.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* engine = [] {
        engine::Log::SetConsole(false);
        return new engine::Engine();
    }();
    const auto graph = engine::AnimatorController::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!graph) return 0;
    // What the loader accepted points only at states and parameters that exist.
    const auto states = static_cast<int>(graph->States().size());
    const auto parameters = static_cast<int>(graph->Parameters().size());
    if (graph->DefaultState() < 0 || graph->DefaultState() >= states) std::abort();
    for (const auto& t : graph->Transitions()) {
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states) std::abort();
        for (const auto& c : t.conditions)
            if (c.parameter < 0 || c.parameter >= parameters) std::abort();
    }
    engine::Node* node = engine->GetScene().CreateNode("fuzz");
    engine->GetScene().CreateNode("x", node);
    auto* animator = node->AddComponent<engine::Animator>();
    animator->SetController(graph);
    const float steps[] = {1.0f / 60.0f, 0.5f, 0.0f, 3.0f, 1.0f / 30.0f};
    for (const float step : steps) {
        for (const auto& p : graph->Parameters()) {
            animator->SetBool(p.name, true);
            animator->SetInteger(p.name, 1);
            animator->SetFloat(p.name, 0.5f);
            animator->SetTrigger(p.name);
        }
        animator->Evaluate(step);
    }
    for (const auto& s : graph->States()) {
        animator->CrossFade(s.name, 0.1f, 0.5f);
        animator->Evaluate(1.0f / 60.0f);
    }
    node->Destroy();
    engine->GetScene().FlushDestroyed();
    return 0;
}
