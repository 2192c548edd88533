#pragma once

#include "engine/frame/Engine.h"

#include <vector>

namespace engine {

class Animator;

// Steps every enabled animator in Phase::Animators, in the order they were enabled. An animator
// enabled during this phase first steps in the next frame.
class AnimatorSystem final : public FrameSystem {
public:
    static AnimatorSystem& Instance();

    void Add(Animator* animator);
    void Remove(Animator* animator);

    void Tick() override;
    void Reset() override;

private:
    AnimatorSystem();

    std::vector<Animator*> m_animators; // null: removed during a tick
    bool m_ticking = false;
};

} // namespace engine
