#pragma once

#include "refdata/TableText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The names of an enum whose members run 0, 1, 2 ... in declaration order. Each table enum
// specialises it with `typeName` and `names`.
template <class E>
struct EnumNames;

// The member's name; a value outside the enum gives its number.
template <class E>
std::string EnumName(E value) {
    const auto index = static_cast<std::size_t>(value);
    if (index < EnumNames<E>::names.size()) return std::string(EnumNames<E>::names[index]);
    return std::to_string(static_cast<long long>(value));
}

// The member of that name, ignoring letter case; nothing for any other text (numbers included).
template <class E>
std::optional<E> ParseEnumName(std::string_view text) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (TableText::EqualsIgnoreCase(EnumNames<E>::names[i], text)) return static_cast<E>(i);
    return std::nullopt;
}
