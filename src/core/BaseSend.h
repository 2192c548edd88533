#pragma once

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

// A publish/subscribe bus keyed by T (K is the concrete bus). Handlers run synchronously, in
// registration order, on a copy of the list taken when the send begins: changes made by a handler take
// effect from the next send. A handler's exception reaches the sender and ends that send.
template <class T, class K>
class BaseSend : public Singleton<K> {
public:
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        std::vector<BroadcastCallBack>& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) != list.end()) return;
        list.push_back(callback);
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        std::vector<BroadcastCallBack>& list = it->second;
        if (auto at = std::find(list.begin(), list.end(), callback); at != list.end()) list.erase(at);
    }

    void BaseSendMsg(T type, const Payload& payload) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // One copy buffer per nesting level, kept for reuse: a send every frame allocates nothing.
        if (m_copies.size() <= m_depth) m_copies.emplace_back();
        std::vector<BroadcastCallBack>& copy = m_copies[m_depth];
        copy.assign(it->second.begin(), it->second.end());
        ++m_depth;
        struct Level {
            BaseSend& bus;
            std::vector<BroadcastCallBack>& copy;
            ~Level() {
                copy.clear();
                --bus.m_depth;
            }
        } level{*this, copy};
        for (const BroadcastCallBack& callback : copy) callback(payload);
    }

protected:
    BaseSend() = default;

private:
    std::deque<std::vector<BroadcastCallBack>> m_copies; // a deque keeps references stable as it grows
    std::size_t m_depth = 0;
};
