#pragma once

// What a zombie is doing; each state plays its own animation.
enum class ZombieState {
    Idle,      // spawned standing, waiting for the wave to wake
    ClimbOut,  // spawned in the ground; its climb out stays paused until the wave wakes
    MoveToCar, // walking toward the bus
    Attack,    // hitting the bus in contact, or shooting at it from the shooting area
    Die,       // dead; recycled at once
    None,      // halted: stands still and ignores unforced changes
};
