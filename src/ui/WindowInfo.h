#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "ui/OpenAnimType.h"
#include "ui/WindowType.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A window template's framework settings, on its root; every default lives here.
class WindowInfo : public engine::Component {
    ENGINE_COMPONENT(WindowInfo)
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.5f;
    bool closeOnEmpty = false;
    bool mask = false;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.3f};
    glm::vec3 defaultPos{0.0f};
    glm::vec3 openPos{0.0f};
    // The eases of the entry and the exit; OutBack makes an entry pop past its pose and settle.
    engine::Ease inEaseType = engine::Ease::OutQuad;
    engine::Ease outEaseType = engine::Ease::OutQuad;
    int group = 0;

    void Reflect(engine::Fields& f) override;
};
