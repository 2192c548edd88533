/*
 * Runs the frame: Tick starts the clock, then steps the registered systems phase by phase around
 * the scene's updates and the routines. The system list belongs to the process, not to an Engine,
 * so it outlives each instance, and only the systems' state is reset between them.
 */
#include "engine/frame/Engine.h"

#include "engine/input/Input.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Time.h"

#include <cassert>
#include <utility>

namespace engine {
namespace {

Engine* g_engine = nullptr;

std::vector<std::pair<Phase, FrameSystem*>>& Systems() {
    static std::vector<std::pair<Phase, FrameSystem*>> systems;
    return systems;
}

void TickPhase(Phase phase) {
    // Systems of one phase tick in registration order. A Tick must not register a new system,
    // since growing the vector invalidates this loop.
    for (auto& [p, s] : Systems())
        if (p == phase) s->Tick();
}

} // namespace

Engine& Engine::Current() {
    assert(g_engine && "no engine exists");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

Engine::Engine() {
    g_engine = this;
    Time::Reset();
    Input::Reset();
    ResetSystems();
}

Engine::~Engine() {
    ResetSystems();
    m_scene.Clear();
    // A newer Engine may have taken over the pointer, and destroying the older one must not clear
    // it.
    if (g_engine == this) g_engine = nullptr;
}

void Engine::RegisterSystem(Phase phase, FrameSystem* system) {
    for (auto& [p, s] : Systems())
        if (s == system) return;
    Systems().emplace_back(phase, system);
}

void Engine::ResetSystems() {
    for (auto& [p, s] : Systems()) s->Reset();
    RoutineRunner::Instance().Clear();
}

void Engine::Tick(float unscaledDeltaTime) {
    Time::BeginFrame(unscaledDeltaTime);
    TickPhase(Phase::Input);
    TickPhase(Phase::Physics);
    m_scene.RunUpdate();
    RoutineRunner::Instance().Step();
    TickPhase(Phase::Animators);
    TickPhase(Phase::Tweens);
    m_scene.RunLateUpdate();
    // Freed only after LateUpdate, so nodes destroyed earlier in the frame stay in memory for the
    // steps before this one.
    m_scene.FlushDestroyed();
    Input::EndFrame();
}

void Engine::Focus(bool focused) {
    m_scene.BroadcastApplicationFocus(focused);
}

void Engine::Quit() {
    m_scene.BroadcastApplicationQuit();
}

} // namespace engine
