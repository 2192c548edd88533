#pragma once

#include "core/Singleton.h"
#include "logic/ShopItemState.h"

#include <vector>

class Payload;
class RefShop;

// The shop items from the shop table, their unlocks and the item in use (framework; the game never
// opens the shop).
class ShopMgr : public Singleton<ShopMgr> {
public:
    struct ShopItem {
        const RefShop* ref = nullptr;
        ShopItemState state = ShopItemState::Lock;
        bool isNew = false; // unlocked and not yet looked at: "NewItemId" + id
    };

    // One item per row (items without an unlock condition start unlocked); registers for TryUnLockItem
    // and TaskComplete.
    void Init();
    // [int item id]: a locked item unlocked by gold is unlocked when the gold covers its Param, which
    // is paid.
    void OnUnLockItem(const Payload& _objs);
    // [int task id]: unlocks the locked items whose unlock task that is.
    void OnTaskComplete(const Payload& _objs);

    int UseItemId() const { return m_useItemId; }
    // Stores "UseItemID" and sends UseItemChange [item id].
    void SetUseItemId(int itemId);
    const std::vector<ShopItem>& Items() const { return m_items; }

private:
    ShopItem* Find(int itemId);
    // Stores the unlock and the new mark, then sends UnLockItemSuccess [state].
    void Unlock(ShopItem& item);

    std::vector<ShopItem> m_items;
    int m_useItemId = 0;
};
