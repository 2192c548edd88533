#pragma once

// Makes the core's component types (Launch, CoDelegator, SoundMgr) known to templates.
void RegisterCoreComponents();
