#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Stacks the active children that have a RectTransform from the top down, centred, `spacing` apart
// inside `padding` at the top and bottom, and sizes its own rectangle's height to hold them all.
// Children keep their widths and heights; inactive ones take no room.
class VerticalLayoutGroup final : public Component {
    ENGINE_COMPONENT(VerticalLayoutGroup)
public:
    float spacing = 0.0f;
    float padding = 0.0f;

    // Places the children now; call it after adding, removing, showing or hiding one.
    void SetLayoutVertical();

    void Reflect(Fields& f) override;
};

} // namespace engine
