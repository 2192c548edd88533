#pragma once

#include "core/Payload.h"

#include <cstring>
#include <type_traits>
#include <typeinfo>

// A message handler: a receiver object and one of its methods taking the payload. Two callbacks are
// equal when they name the same method on the same receiver, so a freshly made callback unregisters one
// registered earlier.
class BroadcastCallBack {
public:
    template <class R>
    BroadcastCallBack(std::type_identity_t<R>* receiver, void (R::*method)(const Payload&))
        : m_receiver(receiver), m_type(&typeid(R)), m_invoke(&Invoke<R>) {
        static_assert(sizeof(method) <= sizeof(m_method), "member function pointer too large");
        std::memcpy(m_method, &method, sizeof(method));
    }

    void operator()(const Payload& payload) const { m_invoke(m_receiver, m_method, payload); }

    bool operator==(const BroadcastCallBack& o) const {
        return m_receiver == o.m_receiver && *m_type == *o.m_type &&
               std::memcmp(m_method, o.m_method, sizeof(m_method)) == 0;
    }

    const void* Receiver() const { return m_receiver; }

private:
    using Invoker = void (*)(void*, const unsigned char*, const Payload&);

    template <class R>
    static void Invoke(void* receiver, const unsigned char* bytes, const Payload& payload) {
        void (R::*method)(const Payload&);
        std::memcpy(&method, bytes, sizeof(method));
        (static_cast<R*>(receiver)->*method)(payload);
    }

    void* m_receiver;
    const std::type_info* m_type;
    unsigned char m_method[2 * sizeof(void*)] = {};
    Invoker m_invoke;
};
