#pragma once

#include "core/SingletonMonoBehavior.h"

// The boot component on the first scene's boot object: initialises every manager in a fixed order on
// its first frame, then drives the per-frame loop by battle state, and flushes the save on quit and on
// focus loss.
class Launch : public SingletonMonoBehavior<Launch> {
    ENGINE_COMPONENT(Launch)
public:
    // Replaces the singleton base's duplicate check.
    void Awake() override;
    void Start() override { InitClient(); }
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;

    void InitClient();
    void InitLogic();
};
