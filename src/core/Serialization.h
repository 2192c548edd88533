#pragma once

#include "core/JsonFits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// The wrappers collections are saved in: Serialization<T> for a list, Serialization<TKey, TValue> for a
// dictionary.
template <class... T>
class Serialization;

namespace serialization {
// get<T>(), refusing numbers that do not fit (JsonFits) with the exception get throws for other kinds.
template <class T>
T Read(const nlohmann::json& j) {
    if (!JsonFits<T>(j)) throw nlohmann::json::out_of_range::create(406, "number out of range", &j);
    return j.get<T>();
}
} // namespace serialization

// A list wrapped in an object with one member "target", the form lists are saved in.
template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    const std::vector<T>& ToList() const { return target; }

    nlohmann::json ToJson() const { return nlohmann::json{{"target", target}}; }
    // An object without "target" gives an empty list; anything else that is not an object whose "target"
    // is a list of T (with every number in T's range) throws nlohmann::json::exception.
    void FromJson(const nlohmann::json& j) {
        if (j.is_object() && !j.contains("target")) {
            target.clear();
            return;
        }
        target = serialization::Read<std::vector<T>>(j.at("target"));
    }

    std::vector<T> target;
};

// A dictionary saved as two lists, "keys" and "values", in the dictionary's order.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    Serialization() = default;
    explicit Serialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    const std::map<TKey, TValue>& ToDictionary() const { return target; }

    nlohmann::json ToJson() const {
        std::vector<TKey> keys;
        std::vector<TValue> values;
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
        return nlohmann::json{{"keys", keys}, {"values", values}};
    }
    // Rebuilt from the first min(keys, values) pairs; a missing list counts as empty, and of a repeated
    // key the first pair is kept. Lists of the wrong type or with numbers out of their type's range throw
    // nlohmann::json::exception.
    void FromJson(const nlohmann::json& j) {
        const auto list = [&j](const char* name, auto empty) {
            return j.contains(name) ? serialization::Read<decltype(empty)>(j.at(name)) : empty;
        };
        const std::vector<TKey> keys = list("keys", std::vector<TKey>{});
        const std::vector<TValue> values = list("values", std::vector<TValue>{});
        target.clear();
        for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
            target.emplace(keys[i], values[i]);
    }

    std::map<TKey, TValue> target;
};
