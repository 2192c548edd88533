#pragma once

#include "core/EnumNames.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <variant>

namespace engine {
class Node;
}

// An enum value kept with its type, so a reader asking for another enum is caught, its name and the
// name of its type.
struct EnumValue {
    std::type_index type = typeid(void);
    int value = 0;
    std::string (*name)(int) = nullptr;
    std::string_view typeName;
};

// The name of an enum value held as an int; every enum a message carries has a Name().
template <class E>
std::string EnumValueName(int value) {
    return std::string(Name(static_cast<E>(value)));
}

// One element of a message.
using PayloadValue = std::variant<int, float, double, bool, std::string, EnumValue, engine::Node*>;
// The kind of an element: the index of its alternative in PayloadValue.
enum class PayloadKind { Int, Float, Double, Bool, String, Enum, Node };
// "int", "float", "double", "bool", "string", "enum", "node".
std::string_view KindName(PayloadKind kind);

// Raised when a handler reads an element that is not there or not of the type it expects.
class PayloadError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The values a message carries, read by position with their declared types. Messages carry at most
// four values, held in place so that a message sent every frame costs no allocation.
class Payload {
public:
    static constexpr std::size_t Capacity = 4;

    Payload() = default;
    template <class... Args>
    explicit Payload(Args&&... args) {
        static_assert(sizeof...(Args) <= Capacity, "a message carries at most four values");
        (Push(std::forward<Args>(args)), ...);
    }

    std::size_t Count() const { return m_count; }
    PayloadKind KindAt(std::size_t index) const { return static_cast<PayloadKind>(At(index).index()); }
    bool Empty() const { return m_count == 0; }
    const PayloadValue& At(std::size_t index) const;

    // The element at `index` as a T (int, float, double, bool, std::string, an enum, engine::Node*).
    template <class T>
    T Get(std::size_t index) const {
        const PayloadValue& v = At(index);
        if constexpr (std::is_enum_v<T>) {
            const EnumValue* e = std::get_if<EnumValue>(&v);
            if (!e || e->type != std::type_index(typeid(T))) Mismatch(index, typeid(T).name());
            return static_cast<T>(e->value);
        } else {
            const T* t = std::get_if<T>(&v);
            if (!t) Mismatch(index, typeid(T).name());
            return *t;
        }
    }

    // The one shared empty payload of messages without values.
    static const Payload& None();

private:
    template <class A>
    void Push(A&& a) {
        using D = std::decay_t<A>;
        if constexpr (std::is_enum_v<D>) {
            static_assert(NamedEnum<D>, "an enum a message carries has EnumNames");
            m_values[m_count++] =
                EnumValue{typeid(D), static_cast<int>(a), &EnumValueName<D>, EnumNames<D>::typeName};
        } else if constexpr (std::is_convertible_v<D, engine::Node*> && !std::is_same_v<D, std::nullptr_t>)
            m_values[m_count++] = static_cast<engine::Node*>(a);
        else if constexpr (std::is_same_v<D, std::nullptr_t>)
            m_values[m_count++] = static_cast<engine::Node*>(nullptr);
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            m_values[m_count++] = std::string(a);
        else
            m_values[m_count++] = PayloadValue(std::forward<A>(a));
    }
    [[noreturn]] void Mismatch(std::size_t index, const char* wanted) const;

    std::array<PayloadValue, Capacity> m_values{};
    std::size_t m_count = 0;
};
