/*
 * Registers seven effect and relay component types with the engine's registry, then gives the
 * currency manager the function that flies rewards in.
 */
#include "units/UnitsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "logic/CurrencyMgr.h"
#include "units/AnimatorEventProxy.h"
#include "units/ColTriggerEventProxy.h"
#include "units/FxCoinProxy.h"
#include "units/GainCoinCtrl.h"
#include "units/HealthBar.h"
#include "units/RecycleProxy.h"
#include "units/RotateProxy.h"

void RegisterUnitsComponents() {
    engine::ComponentRegistry::Register<HealthBar>();
    engine::ComponentRegistry::Register<GainCoinCtrl>();
    engine::ComponentRegistry::Register<FxCoinProxy>();
    engine::ComponentRegistry::Register<AnimatorEventProxy>();
    engine::ComponentRegistry::Register<ColTriggerEventProxy>();
    engine::ComponentRegistry::Register<RecycleProxy>();
    engine::ComponentRegistry::Register<RotateProxy>();
    // FlyCurrency is handed over as a pointer and not called here; flying starts with the manager.
    CurrencyMgr::Instance().SetFlyEffect(&GainCoinCtrl::FlyCurrency);
}
