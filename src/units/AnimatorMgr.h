#pragma once

#include <string_view>

namespace engine {
class Animator;
}

// Plays animator states for every caller the same way: checks the animator first (warning on a missing,
// disabled or empty one) and applies the change at once. The engine's animators have one layer.
class AnimatorMgr {
public:
    // Cross-fades over fadeTime seconds when it is above 0, else plays at once, from
    // normalizedTimeOffset; returns the new current state's length (0 when the animator is not usable).
    // Without canRepeat a state that is already playing, not fading and not finished is left running
    // and its length returned.
    static float PlayAnimation(engine::Animator* animator, std::string_view stateName, float fadeTime = 0.0f,
                               float normalizedTimeOffset = 0.0f, bool canRepeat = true);

private:
    static float GetCurrentStateLength(const engine::Animator& animator);
    static bool ValidateAnimator(const engine::Animator* animator);
};
