/*
 * Holds the out-of-line parts of Payload: the bounds check behind typed reads and the errors they
 * raise.
 */
#include "core/Payload.h"

std::string_view KindName(PayloadKind kind) {
    // Indexed by the enum's value, so the order must match PayloadKind, and through it the
    // alternatives of PayloadValue.
    static constexpr std::string_view kNames[] = {"int", "float", "double", "bool", "string", "enum", "node"};
    return kNames[static_cast<std::size_t>(kind)];
}

const PayloadValue& Payload::At(std::size_t index) const {
    if (index >= m_count)
        throw PayloadError("message value " + std::to_string(index) + " missing: the message carries " +
                           std::to_string(m_count));
    return m_values[index];
}

void Payload::Mismatch(std::size_t index, const char* wanted) const {
    throw PayloadError("message value " + std::to_string(index) + " is a " +
                       std::string(KindName(KindAt(index))) + ", not " + wanted);
}

const Payload& Payload::None() {
    static const Payload none;
    return none;
}
