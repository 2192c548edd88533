/*
 * Enters the core's component types in the engine's registry, one call per type; a new core
 * component needs its own line here.
 */
#include "core/CoreComponents.h"

#include "core/CoDelegator.h"
#include "core/LangProxy.h"
#include "core/Launch.h"
#include "core/SoundMgr.h"
#include "engine/assets/ComponentRegistry.h"

void RegisterCoreComponents() {
    engine::ComponentRegistry::Register<Launch>();
    engine::ComponentRegistry::Register<CoDelegator>();
    engine::ComponentRegistry::Register<SoundMgr>();
    engine::ComponentRegistry::Register<LangProxy>();
}
