#pragma once

#include "core/DateTime.h"
#include "core/JsonFits.h"
#include "core/Serialization.h"

#include <nlohmann/json.hpp>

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
    // such an array (a number out of T's range included) gives an empty list (the bad text is logged and
    // left in the store).
    template <class T>
    static std::vector<T> GetNestList(std::string_view key) {
        const std::string text = GetString(key, "");
        if (text.empty()) return {};
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_discarded() && JsonFits<std::vector<T>>(parsed)) {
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
};
