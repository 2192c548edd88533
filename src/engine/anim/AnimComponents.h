#pragma once

namespace engine {

// Makes the animation components known to templates ("Animator").
void RegisterAnimComponents();

} // namespace engine
