/*
 * Registers the particle component type with the component registry in one call.
 */
#include "engine/fx/FxComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void RegisterFxComponents() {
    ComponentRegistry::Register<ParticleSystem>();
}

} // namespace engine
