#pragma once

#include "ui/BaseWindowWrapper.h"

// The settings window: its template's content only; every hook keeps the base behaviour.
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    ENGINE_COMPONENT(SettingWindow)
};
