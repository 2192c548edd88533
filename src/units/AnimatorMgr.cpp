/*
 * Starts an animator state and reports its length, after checking that the animator exists, is
 * active and has a controller. A failed check logs a warning and gives length 0, so callers that
 * wait for the length do not wait at all.
 */
#include "units/AnimatorMgr.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

#include <string>

float AnimatorMgr::PlayAnimation(engine::Animator* animator, std::string_view stateName, float fadeTime,
                                 float normalizedTimeOffset, bool canRepeat) {
    if (!ValidateAnimator(animator)) return 0.0f;
    if (!canRepeat) {
        const engine::AnimatorStateInfo info = animator->CurrentStateInfo();
        // A state at normalizedTime 0.4 keeps running and its length is returned; at 1.0 or above,
        // or during a transition, it is started again.
        if (info.IsName(stateName) && !animator->IsInTransition() && info.normalizedTime < 1.0f)
            return info.length;
    }
    if (fadeTime > 0.0f)
        animator->CrossFade(stateName, fadeTime, normalizedTimeOffset);
    else
        animator->Play(stateName, normalizedTimeOffset);
    // Advances by no time but applies the request now, so the length read next belongs to the new
    // state.
    animator->Evaluate(0.0f);
    return GetCurrentStateLength(*animator);
}

float AnimatorMgr::GetCurrentStateLength(const engine::Animator& animator) {
    return animator.CurrentStateInfo().length;
}

bool AnimatorMgr::ValidateAnimator(const engine::Animator* animator) {
    if (!animator) {
        engine::Log::Warning("[AnimatorMgr] Animator is null");
        return false;
    }
    const std::string& name = animator->GetNode()->Name();
    if (!animator->IsActiveAndEnabled()) {
        engine::Log::Warning("[AnimatorMgr] Animator " + name + " is disabled");
        return false;
    }
    if (!animator->HasController()) {
        engine::Log::Warning("[AnimatorMgr] " + name + " has no controller");
        return false;
    }
    return true;
}
