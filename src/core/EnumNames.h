#pragma once

#include "core/AsciiText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The names of an enum whose members run first, first + 1, ... in declaration order (`first` is 0 unless
// the specialisation declares it). Every enum the game names, stores, reads from a table or carries in a
// message specialises it with `typeName` and `names`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::names;
};

// The value of the first name.
template <NamedEnum E>
constexpr long long EnumFirst() {
    if constexpr (requires { EnumNames<E>::first; })
        return EnumNames<E>::first;
    else
        return 0;
}

// The member's name; a value outside the enum gives its number.
template <NamedEnum E>
std::string EnumName(E value) {
    const long long index = static_cast<long long>(value) - EnumFirst<E>();
    if (index >= 0 && index < static_cast<long long>(EnumNames<E>::names.size()))
        return std::string(EnumNames<E>::names[static_cast<std::size_t>(index)]);
    return std::to_string(static_cast<long long>(value));
}

// The one Name() of every named enum.
template <NamedEnum E>
std::string Name(E value) {
    return EnumName(value);
}

// The member of that name, ignoring letter case; nothing for any other text (numbers included).
template <NamedEnum E>
std::optional<E> ParseEnumName(std::string_view text) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (AsciiText::EqualsIgnoreCase(EnumNames<E>::names[i], text))
            return static_cast<E>(EnumFirst<E>() + static_cast<long long>(i));
    return std::nullopt;
}
