#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// The wrappers collections are saved in: Serialization<T> for a list, Serialization<TKey, TValue> for a
// dictionary.
template <class... T>
class Serialization;

// A list wrapped in an object with one member "target", the form lists are saved in.
template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    const std::vector<T>& ToList() const { return target; }

    nlohmann::json ToJson() const { return nlohmann::json{{"target", target}}; }
    // An object without "target" gives an empty list; anything else that is not an object whose "target"
    // is a list of T throws nlohmann::json::exception.
    void FromJson(const nlohmann::json& j) {
        if (j.is_object() && !j.contains("target")) {
            target.clear();
            return;
        }
        target = j.at("target").get<std::vector<T>>();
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
    // key the first pair is kept. Lists of the wrong type throw nlohmann::json::exception.
    void FromJson(const nlohmann::json& j) {
        const auto list = [&j](const char* name, auto empty) {
            return j.contains(name) ? j.at(name).get<decltype(empty)>() : empty;
        };
        const std::vector<TKey> keys = list("keys", std::vector<TKey>{});
        const std::vector<TValue> values = list("values", std::vector<TValue>{});
        target.clear();
        for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
            target.emplace(keys[i], values[i]);
    }

    std::map<TKey, TValue> target;
};
