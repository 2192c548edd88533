/*
 * Builds the shop items from the table and the saved flags, then unlocks them on two bus messages:
 * a purchase request and a completed task. Both paths end in Unlock, which saves the result and
 * announces it. Init must run first, since the other methods search the list it fills.
 */
#include "logic/ShopMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "logic/CurrencyMgr.h"
#include "refdata/RefShop.h"

void ShopMgr::Init() {
    // Read before the loop, which compares each item with it to mark the one in use.
    m_useItemId = LocalSave::GetInt(SaveKeys::UseItemId, 0);
    m_items.clear();
    for (const auto& entry : RefShop::cacheMap) {
        const RefShop& ref = *entry.record;
        ShopItem item{&ref};
        // An item of type None needs no saved flag to count as unlocked.
        const bool unlocked =
            ref.UnLockType == UnLockType::None || LocalSave::GetBool(SaveKeys::UnLockItem(ref.ItemId), false);
        if (unlocked) item.state = ref.ItemId == m_useItemId ? ShopItemState::Use : ShopItemState::UnLock;
        item.isNew = LocalSave::GetBool(SaveKeys::NewItem(ref.ItemId), false);
        m_items.push_back(item);
    }
    Send::RegisterMsg(SendType::TryUnLockItem, this, &ShopMgr::OnUnLockItem);
    Send::RegisterMsg(SendType::TaskComplete, this, &ShopMgr::OnTaskComplete);
}

ShopMgr::ShopItem* ShopMgr::Find(int itemId) {
    for (ShopItem& item : m_items)
        if (item.ref->ItemId == itemId) return &item;
    return nullptr;
}

void ShopMgr::Unlock(ShopItem& item) {
    item.state = ShopItemState::UnLock;
    item.isNew = true;
    LocalSave::SetBool(SaveKeys::UnLockItem(item.ref->ItemId), true);
    LocalSave::SetBool(SaveKeys::NewItem(item.ref->ItemId), true);
    Send::SendMsg(SendType::UnLockItemSuccess, Payload(item.state));
}

void ShopMgr::OnUnLockItem(const Payload& _objs) {
    ShopItem* item = Find(_objs.Get<int>(0));
    // The Lock test keeps a repeated request from charging twice for one item.
    if (!item || item->state != ShopItemState::Lock || item->ref->UnLockType != UnLockType::Gold) return;
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (currency.Gold() < item->ref->Param) return;
    // Paid before Unlock sends its message, so handlers see the reduced gold.
    currency.MinusCoin(item->ref->Param);
    Unlock(*item);
}

void ShopMgr::OnTaskComplete(const Payload& _objs) {
    const int taskId = _objs.Get<int>(0);
    // For these items Param holds a task id, not a price. The loop runs to the end because several
    // items may wait for the same task.
    for (ShopItem& item : m_items)
        if (item.state == ShopItemState::Lock && item.ref->UnLockType == UnLockType::Task &&
            item.ref->Param == taskId)
            Unlock(item);
}

void ShopMgr::SetUseItemId(int itemId) {
    // The old item is released first; choosing the same item again therefore ends in Use, not
    // UnLock.
    if (ShopItem* old = Find(m_useItemId); old && old->state == ShopItemState::Use)
        old->state = ShopItemState::UnLock;
    m_useItemId = itemId;
    if (ShopItem* now = Find(itemId); now && now->state != ShopItemState::Lock)
        now->state = ShopItemState::Use;
    LocalSave::SetInt(SaveKeys::UseItemId, itemId);
    Send::SendMsg(SendType::UseItemChange, Payload(itemId));
}
