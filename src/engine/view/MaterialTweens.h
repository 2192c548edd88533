#pragma once

#include "engine/tween/Tween.h"

#include <string_view>

namespace engine {

class Material;

// Tweens a material's float property (such as "_OutlineWidth" or "_BlindsValue") from its value at the
// first update. The material must outlive the tween or the tween be killed first.
Tween DoFloat(Material& material, std::string_view property, float end, float duration);

} // namespace engine
