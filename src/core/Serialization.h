#pragma once

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

// A list wrapped in an object with one member "target", the form lists are saved in.
template <class T>
class Serialization {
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
