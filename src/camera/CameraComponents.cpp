/*
 * Registers both camera component types by one call, to be made before templates that use them are
 * built.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraController.h"
#include "camera/ViewableCameraArea.h"
#include "engine/assets/ComponentRegistry.h"

void RegisterCameraComponents() {
    engine::ComponentRegistry::Register<KovaGames::KovaCamera::CameraController>();
    engine::ComponentRegistry::Register<KovaGames::KovaCamera::ViewableCameraArea>();
}
