#pragma once

// Makes the camera rig's component types (CameraController, ViewableCameraArea) known to templates.
void RegisterCameraComponents();
