#pragma once

namespace engine {

// Makes the effect components (ParticleSystem) known to templates by their type names.
void RegisterFxComponents();

} // namespace engine
