#pragma once

// How a normal zombie attacks; each mode is also the name of its animator state.
enum class AtkMode {
    Punch,       // melee, bare-handed
    BladeSlash,  // melee, with the blade (BladeGo)
    SpearThrust, // melee, with the spear (SpearGo)
    ShootArrow,  // ranged: the bow (BowGo) shoots the arrow in hand (ArrowGo)
    ThrowStone,  // ranged: throws the stone in hand (StoneGo)
};
