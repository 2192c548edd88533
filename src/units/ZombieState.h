/*
 * Lists zombie states; a value-initialized one is Idle, not None.
 */
#pragma once

enum class ZombieState { Idle, PaChuFenMu, MoveToCar, Attack, Die, None };
