#pragma once

namespace engine {
class Node;
}
class BaseZombieView;

// A zombie's thrown projectile: from `projectile` (placed at the weapon in hand) to the first point of
// the bus on the line toward it, 15 units a second; on arrival the bus takes the zombie's damage if the
// zombie is still the one that threw it.
void FlyZombieShot(BaseZombieView& zombie, engine::Node* projectile, bool turnFlat);
