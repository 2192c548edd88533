#include "core/Payload.h"

namespace {
const char* KindName(const PayloadValue& v) {
    static constexpr const char* kNames[] = {"int", "float", "double", "bool", "string", "enum", "node"};
    return kNames[v.index()];
}
} // namespace

const PayloadValue& Payload::At(std::size_t index) const {
    if (index >= m_count)
        throw PayloadError("message value " + std::to_string(index) + " missing: the message carries " +
                           std::to_string(m_count));
    return m_values[index];
}

void Payload::Mismatch(std::size_t index, const char* wanted) const {
    throw PayloadError("message value " + std::to_string(index) + " is a " + KindName(m_values[index]) +
                       ", not " + wanted);
}

const Payload& Payload::None() {
    static const Payload none;
    return none;
}
