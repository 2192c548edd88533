#pragma once

#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Node;

enum class LoopType { Restart, Yoyo };

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

// A handle to a pooled tween, advanced in Phase::Tweens on scaled time (SetUpdate(true): unscaled).
// It goes dead when the tween completes or is killed; every call on a dead handle does nothing, so
// keeping a handle and killing it later is always safe. Setters return the handle for chaining.
//
// The start value is the target's value at the tween's first update after its delay, unless From set
// one. Killing never runs OnComplete (Kill(true) first jumps to the end and runs it) and is safe from
// inside any callback. A tween whose target node was deactivated keeps running; once that node's life
// ends (recycled for a new owner, or freed) the tween ends quietly: it stops moving the node and runs
// no more callbacks, OnComplete included. The same holds for the node given to BindTo.
class Tween {
public:
    Tween() = default;

    // A tween of any value through a getter and a setter (float, double, vec2, vec3, vec4).
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

    // Ease, delay, loops and From apply only before the tween has started (a warning says so after).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` plays in total (-1 = forever); a yoyo plays every second pass backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaled);
    // Ties the tween to the current life of `node` (a value tween or a sequence whose callbacks act
    // on a pooled object).
    Tween& BindTo(Node& node);
    // Start value instead of the target's current one (a rotation takes Euler degrees).
    Tween& From(float value);
    Tween& From(double value);
    Tween& From(const glm::vec2& value);
    Tween& From(const glm::vec3& value);
    Tween& From(const glm::vec4& value);

    // OnStart: once, at the first update after the delay. OnUpdate: after every update.
    // OnComplete: once, when the last loop ends.
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Resume();
    void Kill(bool complete = false);

    // Not yet completed nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // One loop, without the delay.
    float Duration() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenRunner;
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0; // 0 never names a live tween
};

} // namespace engine
