#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace engine {

// A tween made of tweens and callbacks placed on one timeline. It starts at its first update like any
// tween and grows as items are added; items can only be added before it starts. A nested tween is
// driven by the sequence: it takes its start value when the sequence reaches it, runs its own
// callbacks, and dies with the sequence. Callbacks fire exactly once each time the sequence's time
// passes them. The sequence's own ease is linear.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same time as the item added last.
    Sequence& Join(Tween tween);
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendCallback(std::function<void()> callback);
    // A callback past the end stretches the sequence to its time.
    Sequence& InsertCallback(float time, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);

private:
    explicit Sequence(Tween handle) : Tween(handle) {}
    void Place(double time, Tween tween, const char* what);
    void PlaceCallback(double time, std::function<void()> callback, const char* what);
};

} // namespace engine
