/*
 * Binds layer numbers 8 to 10 to their names and adds the two tags, which take no number.
 */
#include "core/GameLayers.h"

#include "engine/scene/Layers.h"
#include "engine/scene/Tags.h"

void GameLayers::Define() {
    engine::Layers::Define(8, SoldierLine);
    engine::Layers::Define(9, Zombie);
    engine::Layers::Define(10, Car);
    engine::Tags::Define(GroundTag);
    engine::Tags::Define(ZombieTag);
}
