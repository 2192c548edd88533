/*
 * Chooses the camera for hit tests and limits hits to its range.
 */
#include "ui/UiRaycaster.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/view/Camera.h"

engine::Camera* UiRaycaster::EventCamera() const {
    // Once a camera is found, later changes to TargetCamera have no effect; a null result is
    // looked up again.
    if (!m_eventCamera) m_eventCamera = TargetCamera ? TargetCamera : GraphicRaycaster::EventCamera();
    return m_eventCamera;
}

void UiRaycaster::Reflect(engine::Fields& f) {
    GraphicRaycaster::Reflect(f);
    f.Ref("TargetCamera", TargetCamera);
}

bool UiRaycaster::AcceptsHit(const engine::RaycastResult& hit) const {
    const engine::Camera* camera = EventCamera();
    // Without a camera each hit counts.
    return !camera || hit.distance <= camera->farClipPlane;
}
