#pragma once

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
}

// Sits beside an animator: hands the clips' int events to its owner's handlers and gives the owner
// the animator's playback.
class AnimatorEventProxy : public engine::Component, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(AnimatorEventProxy)
public:
    std::vector<std::function<void(int)>> animEvent;
    engine::Animator* anim = nullptr;

    void Reflect(engine::Fields& f) override;

    // Takes the animator on this node when none is set and adds `action` to the handlers (every call
    // adds one).
    void Init(std::function<void(int)> action);
    void AnimEvent(int value);
    void OnAnimationEvent(int value) override { AnimEvent(value); }

    void SetAnimBool(std::string_view name, bool value);
    void SetAnimInt(std::string_view name, int value);
    float PlayAnim(std::string_view stateName, float fadeTime = 0.0f, float normalizedTimeOffset = 0.0f,
                   bool canRepeat = true);
    // Speed 0: the pose holds and no event fires.
    void PauseAnim();
    // Speed 1.
    void PlayAnim();
    // Default pose, default state and parameters.
    void RebindAnim();
};
