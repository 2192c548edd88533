#pragma once

#include "core/Payload.h"
#include "ui/BaseWindowWrapper.h"

// The static loading screen the game-state switch shows while the boot runs.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
    ENGINE_COMPONENT(LoadingWindow)
public:
    ~LoadingWindow() override;

    void InitMsg() override;
    void ClearMsg() override;
    // The payload's first value is the progress (float); the screen shows no bar.
    void OnLoadingProgress(const Payload& _objs);
};
