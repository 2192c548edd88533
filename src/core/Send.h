#pragma once

#include "core/BaseSend.h"
#include "core/SendShape.h"
#include "core/SendType.h"

#include <type_traits>

// The game's one message bus, reached through its static operations.
class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    // The payload must have the type's shape (SendShape); one that does not is not delivered.
    static void SendMsg(SendType type, const Payload& payload = Payload::None()) {
        if (SendShape::Check(type, payload)) Instance().BaseSendMsg(type, payload);
    }

    template <class R>
    static void RegisterMsg(SendType type, std::type_identity_t<R>* receiver,
                            void (R::*method)(const Payload&)) {
        RegisterMsg(type, BroadcastCallBack(receiver, method));
    }
    template <class R>
    static void UnregisterMsg(SendType type, std::type_identity_t<R>* receiver,
                              void (R::*method)(const Payload&)) {
        UnregisterMsg(type, BroadcastCallBack(receiver, method));
    }

private:
    friend class Singleton<Send>;
    Send() = default;
};
