#pragma once

namespace engine {

// Makes the view components (Camera, MeshRenderer, LineRenderer, SpriteRenderer, Text3D) known to
// templates by their type names. Safe to call more than once.
void RegisterViewComponents();

} // namespace engine
