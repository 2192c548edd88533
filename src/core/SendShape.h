#pragma once

#include "core/Payload.h"
#include "core/SendType.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// One element a message carries: a kind, and for an enum the name of its type.
struct SendArg {
    PayloadKind kind = PayloadKind::Int;
    std::string_view enumType;
};

// The elements a message of one type carries, in order. Those from `optionalFrom` on are an optional
// tail: a message carries all of them or none.
struct SendShape {
    std::array<SendArg, Payload::Capacity> args{};
    std::size_t count = 0;
    std::size_t optionalFrom = 0;

    // The shape of every SendType; null for a value outside the enum.
    static const SendShape* Of(SendType type);
    // Checked on every send. A payload of the wrong shape is an error that names the type, what it
    // carries and what was expected: in strict mode it throws PayloadError (the send does not happen),
    // otherwise it is logged and the message is not delivered. Returns whether the payload fits.
    static bool Check(SendType type, const Payload& payload);
    // Strict in debug builds and in the tests, logging in release builds.
    static void SetStrict(bool strict);
    static bool Strict();

    bool Fits(const Payload& payload) const;
    // "(PropType, bool)", "() or (double, double)".
    std::string Describe() const;
};
