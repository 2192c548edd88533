/*
 * Links an animator to its owner in both directions: clip events go out to the handlers, and
 * parameter, speed and play requests come in. Without an animator the setters, pause, resume and
 * rebind do nothing, while the PlayAnim that takes a state name lets AnimatorMgr log a warning and
 * return 0.
 */
#include "units/AnimatorEventProxy.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "units/AnimatorMgr.h"

void AnimatorEventProxy::Reflect(engine::Fields& f) {
    f.Ref("anim", anim);
}

void AnimatorEventProxy::Init(std::function<void(int)> action) {
    if (!anim) anim = GetNode()->GetComponent<engine::Animator>();
    // An empty function is not added, because AnimEvent calls its entries unchecked and an empty
    // std::function throws. Handlers add up, so an owner that is reused should call Init once.
    if (action) animEvent.push_back(std::move(action));
}

void AnimatorEventProxy::AnimEvent(int value) {
    // By index and up to the count at the start: a handler may add another.
    const std::size_t count = animEvent.size();
    for (std::size_t i = 0; i < count; ++i) animEvent[i](value);
}

void AnimatorEventProxy::SetAnimBool(std::string_view name, bool value) {
    if (anim) anim->SetBool(name, value);
}

void AnimatorEventProxy::SetAnimInt(std::string_view name, int value) {
    if (anim) anim->SetInteger(name, value);
}

float AnimatorEventProxy::PlayAnim(std::string_view stateName, float fadeTime, float normalizedTimeOffset,
                                   bool canRepeat) {
    return AnimatorMgr::PlayAnimation(anim, stateName, fadeTime, normalizedTimeOffset, canRepeat);
}

void AnimatorEventProxy::PauseAnim() {
    if (anim) anim->SetSpeed(0.0f);
}

void AnimatorEventProxy::PlayAnim() {
    if (anim) anim->SetSpeed(1.0f);
}

void AnimatorEventProxy::RebindAnim() {
    if (anim) anim->Rebind();
}
