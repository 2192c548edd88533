#pragma once

#include "core/DateTime.h"
#include "core/JsonFits.h"
#include "core/Serialization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Every saved value goes through here: the store's int, float and string, plus booleans (1/0), dates
// (round-trip text or tick count) and lists (JSON text). Nothing is cached; writes are visible at once
// and reach the disk on SaveAll.
class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue);
    // An enum key is its name.
    template <class E>
    requires std::is_enum_v<E>
    static int GetInt(E key, int defaultValue) { return GetInt(std::string_view(Name(key)), defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, const std::string& defaultValue);
    // The stored int when it lies in [min, max]. A number outside, or a value of another kind, logs an
    // error and reads as the default; it stays in the store until the key is next written.
    static int GetIntInRange(std::string_view key, int defaultValue, int min, int max);
    // The same for a float; a NaN lies in no range.
    static float GetFloatInRange(std::string_view key, float defaultValue, float min, float max);
    // `value`, read from `key`, when it lies in [min, max]; otherwise (a NaN too) logs an error and gives
    // the default. For numbers kept as text.
    static double InRangeOr(std::string_view key, double value, double min, double max, double defaultValue);
    // True exactly when the stored int is 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    template <class E>
    requires std::is_enum_v<E>
    static void SetInt(E key, int value) { SetInt(std::string_view(Name(key)), value); }
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    // Round-trip text; a missing key or text that is not a date gives the minimum date.
    static DateTime GetDateTime(std::string_view key);
    static void SetDateTime(std::string_view key, const DateTime& value);
    // Tick count text; a missing key gives the minimum date. Text that is not a tick count throws
    // std::invalid_argument.
    static DateTime GetDate(std::string_view key);
    static void SetDate(std::string_view key, const DateTime& date);

    // {"target":[...]}; a missing key or empty text gives an empty list. Text that is not such an object
    // throws nlohmann::json::exception.
    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        const std::string text = GetString(key, "");
        if (text.empty()) return {};
        Serialization<T> wrapper;
        wrapper.FromJson(nlohmann::json::parse(text));
        return wrapper.ToList();
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list) {
        SetString(key, Serialization<T>(list).ToJson().dump());
    }

    // A plain JSON array of lists ("[[1,1,2],[],[3]]"); a missing key, empty text or text that is not
    // such an array gives an empty list (the bad text is logged and left in the store). An int is only a
    // JSON integer in int range: 1.7, true and 99999999999 are bad text, not 1, 1 and a wrapped value.
    template <class T>
    static std::vector<T> GetNestList(std::string_view key) {
        const std::string text = GetString(key, "");
        if (text.empty()) return {};
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded() && Holds<std::vector<T>>(parsed)) {
            try {
                return parsed.get<std::vector<T>>();
            } catch (const nlohmann::json::exception&) {
            }
        }
        ReportBadList(key, text);
        return {};
    }
    template <class T>
    static void SetNestList(std::string_view key, const std::vector<T>& list) {
        SetString(key, nlohmann::json(list).dump());
    }

    static void SaveAll();
    static void DeleteAll();

private:
    static void ReportBadList(std::string_view key, const std::string& text);

    // Whether `j` reads as a T without losing anything (other types are left to the JSON conversion).
    template <class T>
    static bool Holds(const nlohmann::json& j) {
        if constexpr (std::is_same_v<T, int>) {
            if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<int>::max();
            if (!j.is_number_integer()) return false;
            const std::int64_t v = j.get<std::int64_t>();
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        } else if constexpr (IsVector<T>::value) {
            return j.is_array() && std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) {
                       return Holds<typename T::value_type>(e);
                   });
        } else {
            return JsonFits<T>(j);
        }
    }
    template <class T>
    struct IsVector : std::false_type {};
    template <class U>
    struct IsVector<std::vector<U>> : std::true_type {};
};
