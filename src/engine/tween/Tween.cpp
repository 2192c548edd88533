/*
 * Implements the tween handle: a call looks up the pooled slot through TweenRunner::Get and does
 * nothing when the handle is stale. To fills a new slot with its accessors and end value; the
 * setters then adjust it before the runner's first update. Settings that shape the timing or the
 * start value pass through Settable, which refuses them once the tween has started, while
 * callbacks, binding, time scale and pausing may change later. Pause and Kill turn away nested
 * tweens, because their sequence owns them.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Settings and From only make sense before the first update; later they would jump the value.
TweenSlot* Settable(Tween handle, const char* what) {
    TweenSlot* s = TweenRunner::Instance().Get(handle);
    if (s && s->started) {
        Log::Warning(std::string("Tween: ") + what + " is ignored once the tween has started");
        return nullptr;
    }
    return s;
}

bool IsRotation(const TweenSlot& s) {
    return s.kind == TweenKind::Rotate || s.kind == TweenKind::LocalRotate;
}

// The number of components the tween's value has, for checking From.
int Components(const TweenSlot& s) {
    static constexpr int kValueComponents[] = {0, 1, 1, 2, 3, 4}; // by alternative of TweenSlot::access
    switch (s.kind) {
    case TweenKind::Value:
        return kValueComponents[s.access.index()];
    case TweenKind::MoveAxis:
    case TweenKind::LocalMoveAxis:
        return 1;
    case TweenKind::Sequence:
        return 0;
    default:
        return 3;
    }
}

// Stores the start value and marks it, so that Begin does not read the target. Single-component
// tweens keep their value in x, and rotations are converted from Euler degrees here because they
// are interpolated as quaternions.
void SetFrom(Tween handle, const glm::dvec4& value, int components) {
    TweenSlot* s = Settable(handle, "From");
    if (!s) return;
    // A vec3 given to a one-axis move is 3 against 1: it is reported and the tween still starts
    // from the target's current value. A sequence has 0 components, so no From fits it.
    if (Components(*s) != components) {
        Log::Error("Tween: From with " + std::to_string(components) + " components on a tween of " +
                   std::to_string(Components(*s)));
        return;
    }
    s->hasFrom = true;
    if (IsRotation(*s))
        s->fromRotation = EulerToQuat(glm::vec3(value));
    else
        s->from = value;
}

} // namespace

// T is deduced from `end` alone, since type_identity keeps the two functions out of deduction;
// that is what lets callers pass plain lambdas.
template <TweenValue T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    TweenRunner& runner = TweenRunner::Instance();
    const Tween handle = runner.Create(TweenKind::Value, duration);
    TweenSlot& s = *runner.Get(handle);
    s.access = TweenAccess<T>{std::move(getter), std::move(setter)};
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        s.to = glm::dvec4(end, 0, 0, 0);
    else
        for (int i = 0; i < T::length(); ++i) s.to[i] = end[i];
    return handle;
}

// The template body is visible only in this file, so each type allowed by TweenValue needs an
// instantiation here or its callers fail to link.
template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tween::To<double>(std::function<double()>, std::function<void(double)>, double, float);
template Tween Tween::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2,
                                    float);
template Tween Tween::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3,
                                    float);
template Tween Tween::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4,
                                    float);

Tween& Tween::SetEase(Ease ease) {
    if (TweenSlot* s = Settable(*this, "SetEase")) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* s = Settable(*this, "SetDelay")) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenSlot* s = Settable(*this, "SetLoops")) {
        // Place refuses endless tweens when they are added; this keeps the same rule for a child
        // changed afterwards.
        if (s->nested && count < 0) {
            Log::Error("Tween: a tween inside a sequence cannot loop forever");
            return *this;
        }
        // Any negative count is stored as -1 and 0 becomes 1, so the runner can test for endless
        // with loops < 0.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    // Read afresh at each tick, so it may change while the tween runs. It has no effect on a
    // nested tween, whose time comes from its sequence.
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::BindTo(Node& node) {
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->bound = NodeRef(node);
    return *this;
}

Tween& Tween::From(float value) {
    SetFrom(*this, glm::dvec4(value, 0, 0, 0), 1);
    return *this;
}
Tween& Tween::From(double value) {
    SetFrom(*this, glm::dvec4(value, 0, 0, 0), 1);
    return *this;
}
Tween& Tween::From(const glm::vec2& value) {
    SetFrom(*this, glm::dvec4(value.x, value.y, 0, 0), 2);
    return *this;
}
Tween& Tween::From(const glm::vec3& value) {
    SetFrom(*this, glm::dvec4(value.x, value.y, value.z, 0), 3);
    return *this;
}
Tween& Tween::From(const glm::vec4& value) {
    SetFrom(*this, glm::dvec4(value.x, value.y, value.z, value.w), 4);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Callbacks are accepted after the start too, but Goto runs OnStart only on the first update
    // past the delay, so one set later is not called.
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    TweenSlot* s = TweenRunner::Instance().Get(*this);
    if (s && s->nested) {
        Log::Warning("Tween: a tween inside a sequence is paused with its sequence");
        return;
    }
    if (s) s->paused = true;
}

void Tween::Resume() {
    if (TweenSlot* s = TweenRunner::Instance().Get(*this)) s->paused = false;
}

void Tween::Kill(bool complete) {
    TweenSlot* s = TweenRunner::Instance().Get(*this);
    if (!s) return;
    // The sequence refers to its children by slot index without a generation. Freeing a child
    // early would let an unrelated tween take that slot and be driven by the sequence.
    if (s->nested) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    TweenRunner::Instance().Kill(*s, complete);
}

bool Tween::IsActive() const {
    return TweenRunner::Instance().Get(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenSlot* s = TweenRunner::Instance().Get(*this);
    // A tween still waiting out its delay counts as playing; what is checked is this slot's own
    // pause flag.
    return s && !s->paused;
}

float Tween::Duration() const {
    const TweenSlot* s = TweenRunner::Instance().Get(*this);
    if (!s) return 0.0f;
    // Undoes TotalTime: with delay 1, duration 2 and 3 loops the total is 7, and (7 - 1) / 3 gives
    // 2. An endless tween counts as one loop in both places.
    return static_cast<float>((TweenRunner::TotalTime(*s) - s->delay) / std::max(1, s->loops));
}

} // namespace engine
