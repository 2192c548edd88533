#pragma once

// The kind of an upgrade card.
enum class UpgradeType {
    Gold = 0, // starting gold (GameInfo)
    Car = 1,  // the bus (CarInfo)
    Gun = 2,  // one gun type (SoldierInfo)
};
