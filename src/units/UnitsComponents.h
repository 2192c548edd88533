#pragma once

// Makes the component types of the combatants' effects and relays known to templates, and lets the
// currency's rewards fly in through GainCoinCtrl.
void RegisterUnitsComponents();
