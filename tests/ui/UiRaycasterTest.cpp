/*
 * Pins down which camera a canvas raycaster reports: its own target if one is set, else its
 * canvas's camera, with the first answer kept from then on.
 */
#include "UiFixture.h"

#include "engine/view/Camera.h"

namespace {

using UiCanvasRaycaster = UiFixture;

TEST_F(UiCanvasRaycaster, ItsTargetCameraWinsOverTheCanvasCameraAndIsKeptOnceRead) {
    engine::Node* panel = Panel("NormalPanel");
    auto* canvasCamera = engine.GetScene().CreateNode("CanvasCamera")->AddComponent<engine::Camera>();
    auto* target = engine.GetScene().CreateNode("Target")->AddComponent<engine::Camera>();
    panel->GetComponent<engine::Canvas>()->worldCamera = canvasCamera;

    auto* plain = Panel("ModalPanel")->GetComponent<UiRaycaster>();
    Panel("ModalPanel")->GetComponent<engine::Canvas>()->worldCamera = canvasCamera;
    EXPECT_EQ(plain->EventCamera(), canvasCamera);

    auto* aimed = panel->GetComponent<UiRaycaster>();
    aimed->TargetCamera = target;
    EXPECT_EQ(aimed->EventCamera(), target);
    // The first EventCamera() call has already stored the target, so clearing the field does not
    // bring back canvasCamera.
    aimed->TargetCamera = nullptr;
    EXPECT_EQ(aimed->EventCamera(), target) << "cached on first use";
}

} // namespace
