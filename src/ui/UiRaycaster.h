#pragma once

#include "engine/ui/GraphicRaycaster.h"

// The canvases' hit test: the event camera is TargetCamera when set (else the canvas's own, cached on
// first use), and a hit beyond that camera's far plane does not count.
class UiRaycaster : public engine::GraphicRaycaster {
    ENGINE_COMPONENT(UiRaycaster)
public:
    engine::Camera* TargetCamera = nullptr;

    engine::Camera* EventCamera() const override;
    void Reflect(engine::Fields& f) override;

protected:
    bool AcceptsHit(const engine::RaycastResult& hit) const override;

private:
    mutable engine::Camera* m_eventCamera = nullptr;
};
