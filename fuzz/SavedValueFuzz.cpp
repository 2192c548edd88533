// A stored text of any bytes under each key that holds an encoded value: dates (round-trip, general
// and tick-count texts), doubles as text, whole-number amounts and JSON lists.
#include "core/DateTime.h"
#include "core/LocalSave.h"
#include "core/Serialization.h"
#include "engine/log/Log.h"
#include "logic/BaseInfo.h"
#include "logic/Util.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The reader every info record uses for its doubles.
struct StoredDouble : BaseInfo {
    static double Read(const std::string& key) { return GetStoredDouble(key, 100.0); }
};

// Read as a date, the text goes back to text that reads as the same instant.
void Date(std::string_view text) {
    const auto date = DateTime::Parse(text);
    if (!date) return;
    date->ToGeneralText();
    const auto again = DateTime::Parse(date->ToRoundTrip());
    if (!again || again->Ticks() != date->Ticks()) std::abort();
    date->ToUniversalTime().ToRoundTrip();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Date(text);
    LocalSave::DeleteAll();
    LocalSave::SetString("value", text);
    // A date read from the store is written back as the same date.
    const DateTime stamp = LocalSave::GetDateTime("value");
    LocalSave::SetDateTime("copy", stamp);
    if (LocalSave::GetDateTime("copy").Ticks() != stamp.Ticks()) std::abort();
    try {
        const DateTime day = LocalSave::GetDate("value");
        LocalSave::SetDate("copy", day);
        if (LocalSave::GetDate("copy") != day) std::abort();
    } catch (const std::invalid_argument&) {
    }
    try {
        LocalSave::GetList<int>("value");
        LocalSave::GetList<std::string>("value");
    } catch (const nlohmann::json::exception&) {
    }
    try {
        Serialization<int, std::string> dictionary;
        dictionary.FromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception&) {
    }
    StoredDouble::Read("value");
    double amount = 0.0;
    Util::TryDoubleParse(text, amount);
    return 0;
}
