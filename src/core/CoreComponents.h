#pragma once

// Makes the core's component types (Launch, CoDelegator, SoundMgr, LangProxy) known to templates.
void RegisterCoreComponents();
