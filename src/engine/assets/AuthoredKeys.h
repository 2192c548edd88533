#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Reports the keys of an authored JSON object that its loader does not read, because designers
// misspell and a dropped key is otherwise silent. Each is one error line naming the file and the
// key's JSON path: "Prefab/Game/Road.json: /children/0/components/1/fieldOfVeiw: unknown field".
// A key "//" is a comment and always allowed.
class AuthoredKeys {
public:
    // `file` is the resource path with its extension; `pointer` is the object's JSON path ("" for the
    // root). Returns how many keys were reported.
    static int Report(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                      std::string_view file, std::string_view pointer);
    // The same, with a predicate for the known names.
    static int ReportIf(const nlohmann::json& object, const std::function<bool(std::string_view)>& isKnown,
                        std::string_view file, std::string_view pointer);
    // `pointer` extended by one key or index, escaped as JSON paths are ("~" -> "~0", "/" -> "~1").
    static std::string Child(std::string_view pointer, std::string_view key);
    static std::string Child(std::string_view pointer, std::size_t index);
    // Logs "<file>: <pointer>: <what>".
    static void Error(std::string_view file, std::string_view pointer, std::string_view what);
};

} // namespace engine
