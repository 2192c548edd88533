/*
 * Walks the keys of an authored JSON object and logs each one its loader does not know, with a
 * JSON path to the spot. Report turns its list of names into a predicate for ReportIf, which
 * builds each path with Child and passes it to Error for logging.
 */
#include "engine/assets/AuthoredKeys.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

int AuthoredKeys::Report(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                         std::string_view file, std::string_view pointer) {
    return ReportIf(
        object,
        [&known](std::string_view key) { return std::find(known.begin(), known.end(), key) != known.end(); },
        file, pointer);
}

int AuthoredKeys::ReportIf(const nlohmann::json& object, const std::function<bool(std::string_view)>& isKnown,
                           std::string_view file, std::string_view pointer) {
    // Anything but an object has no keys to check, so it counts as zero reports and logs nothing.
    if (!object.is_object()) return 0;
    int reported = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "//" || isKnown(it.key())) continue;
        Error(file, Child(pointer, it.key()), "unknown field");
        ++reported;
    }
    return reported;
}

std::string AuthoredKeys::Child(std::string_view pointer, std::string_view key) {
    std::string path(pointer);
    path += '/';
    for (const char c : key) {
        // Each character is escaped once, in one pass, so the "~" of an inserted "~1" is not
        // escaped again: key "a/b~c" under "/x" gives "/x/a~1b~0c".
        if (c == '~')
            path += "~0";
        else if (c == '/')
            path += "~1";
        else
            path += c;
    }
    return path;
}

std::string AuthoredKeys::Child(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + '/' + std::to_string(index);
}

void AuthoredKeys::Error(std::string_view file, std::string_view pointer, std::string_view what) {
    std::string line(file);
    line += ": ";
    // The root's pointer is empty and would leave a gap in the line, so it is shown as "/".
    line += pointer.empty() ? std::string_view("/") : pointer;
    line += ": ";
    line += what;
    Log::Error(line);
}

} // namespace engine
