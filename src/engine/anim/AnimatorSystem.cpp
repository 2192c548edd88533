/*
 * Keeps a list of animators it does not own and calls Evaluate on them once per Tick, all with the
 * same frame delta. Tick, Add and Remove share that list, so a flag marks a running tick and
 * Remove then blanks entries instead of shifting them.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

AnimatorSystem& AnimatorSystem::Instance() {
    static AnimatorSystem system;
    return system;
}

AnimatorSystem::AnimatorSystem() {
    Engine::RegisterSystem(Phase::Animators, this);
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end())
        m_animators.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    const auto it = std::find(m_animators.begin(), m_animators.end(), animator);
    if (it == m_animators.end()) return;
    if (m_ticking)
        *it = nullptr;
    else
        m_animators.erase(it);
}

void AnimatorSystem::Tick() {
    m_ticking = true;
    const float dt = Time::DeltaTime();
    const std::size_t count = m_animators.size();
    // Goes by index, not iterator, since an Add from inside Evaluate may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = m_animators[i]) a->Evaluate(dt);
    m_ticking = false;
    std::erase(m_animators, nullptr);
}

void AnimatorSystem::Reset() {
    m_animators.clear();
}

} // namespace engine
