// An animator graph of any bytes: read, and when it reads, every state and parameter looked up by name.
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const auto graph = engine::AnimatorController::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!graph) return 0;
    // What the loader accepted points only at states and parameters that exist.
    const auto states = static_cast<int>(graph->States().size());
    const auto parameters = static_cast<int>(graph->Parameters().size());
    if (states > 0 && (graph->DefaultState() < 0 || graph->DefaultState() >= states)) std::abort();
    for (const auto& t : graph->Transitions()) {
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states) std::abort();
        for (const auto& c : t.conditions)
            if (c.parameter < 0 || c.parameter >= parameters) std::abort();
    }
    for (const auto& s : graph->States()) graph->FindState(s.name);
    for (const auto& p : graph->Parameters()) graph->FindParameter(p.name);
    return 0;
}
