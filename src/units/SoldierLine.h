#pragma once

namespace engine {
class Node;
}
class SoldierProxy;

// What a soldier asks of the lane it belongs to; the battle's lanes answer.
class SoldierLine {
public:
    virtual ~SoldierLine() = default;
    // The soldier's index in the in-move list (isInMove) or in the lane's soldier list; isNewAdd: it
    // arrived from the spawn point. Adding twice only returns the index.
    virtual int AddSoldier(SoldierProxy* soldier, bool isInMove, bool isNewAdd) = 0;
    virtual engine::Node* GetStandPoint(int index) = 0;
    virtual engine::Node* SoldierParent() = 0;
    virtual void CheckMerge() = 0;
    virtual void RefreshDamage() = 0;
};
