#pragma once

#include "engine/scene/Component.h"
#include "engine/view/LiveList.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {

// A text label in the world, in its node's x-y plane, read from -z (like a quad). Line feeds start
// new lines; the block is centred vertically on the node. The line height in world units is
// fontSize / 10 before the node's scale.
class Text3D : public Component {
    ENGINE_COMPONENT(Text3D)
public:
    enum class Align { Left, Center, Right };

    ~Text3D() override;

    std::string text;
    float fontSize = 10.0f;
    glm::vec4 color{1.0f};
    Align alignment = Align::Center;

    void SetText(std::string value) { text = std::move(value); }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LiveSlot m_live; // in LiveList<Text3D>
};

} // namespace engine
