#pragma once

#include "engine/scene/Scene.h"

#include <vector>

namespace engine {

// The engine's frame phases that modules (physics, animators, tweens) hook into.
// Input: UI event dispatch, after the platform fed the frame's input.
enum class Phase { Input, Physics, Animators, Tweens };

// A module stepped once per frame in its phase. Modules register once per process; Reset clears
// their state whenever a new Engine starts.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Tick() = 0;
    virtual void Reset() {}
};

// Owns the scene and drives one frame. The order, every frame:
//   time → (input was fed by the platform) → UI events → physics step and trigger callbacks →
//   Start/Update → routines and delayed calls → animators (events fire here) → tweens → LateUpdate →
//   destroyed nodes freed. The platform loop renders after Tick.
class Engine {
public:
    static Engine& Current();
    static bool Exists();

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return m_scene; }
    void Tick(float unscaledDeltaTime);
    void Focus(bool focused);
    void Quit();

    static void RegisterSystem(Phase phase, FrameSystem* system);
    // Every module's state and the routines back to their first state; a new Engine starts with it.
    static void ResetSystems();

private:
    Scene m_scene;
};

} // namespace engine
