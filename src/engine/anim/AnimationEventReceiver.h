#pragma once

namespace engine {

// Implemented by a component that takes the animation events of the animator on its own node. Every
// receiver on that node gets each event, during the animator update.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(int value) = 0;
};

} // namespace engine
