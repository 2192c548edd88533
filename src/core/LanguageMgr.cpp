/*
 * Picks the player's language at start and changes it on request. Init prefers the saved code;
 * without one it maps the machine's locale to a code with DeviceLanguage and narrows that with
 * FromDevice. The result of that detection is not saved, so it is worked out again at each start
 * until SetCurLang stores a choice.
 */
#include "core/LanguageMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"

#include <cstdlib>
#include <string_view>

void LanguageMgr::Init() {
    m_nativeNames = {
        {10, "English"},   {40, "简体中文"},         {41, "繁體中文"}, {15, "Deutsch"}, {34, "Español"},
        {14, "français"},  {20, "Bahasa Indonesia"}, {21, "Italiano"}, {22, "日本語"},  {23, "한국인"},
        {28, "português"}, {30, "русский"},          {36, "ไทย"},      {37, "Türk"},    {39, "Tiếng Việt"},
    };
    // Runs after the names are filled, because FromDevice looks the code up in them; with an empty
    // map a German machine would get English.
    m_curLang = LocalSave::HasKey(SaveKeys::CurLanguage)
                    ? LocalSave::GetInt(SaveKeys::CurLanguage, SaveKeys::CurLanguageDefault)
                    : FromDevice(DeviceLanguage());
}

void LanguageMgr::SetCurLang(int language) {
    m_curLang = language;
    LocalSave::SetInt(SaveKeys::CurLanguage, language);
    Send::SendMsg(SendType::LangChange);
}

int LanguageMgr::FromDevice(int deviceLanguage) const {
    if (deviceLanguage == Chinese) return ChineseSimplified;
    return m_nativeNames.count(deviceLanguage) ? deviceLanguage : English;
}

int LanguageMgr::DeviceLanguage() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = std::getenv(name);
        if (value && *value) break;
    }
    if (!value) return English;
    const std::string_view locale(value);
    // Cuts territory, encoding and modifier: "de_AT.UTF-8" becomes "de", which gives 15.
    const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
    if (lang == "zh") {
        // Traditional script for Taiwan, Hong Kong and Macau, or when named.
        for (std::string_view traditional : {"_TW", "_HK", "_MO", "Hant"})
            if (locale.find(traditional) != std::string_view::npos) return 41;
        // A bare "zh" gives 6, which FromDevice turns into 40; "zh_CN" gives 40 directly.
        return locale.find('_') == std::string_view::npos ? Chinese : ChineseSimplified;
    }
    static constexpr struct {
        std::string_view code;
        int language;
    } kCodes[] = {{"en", 10}, {"de", 15}, {"es", 34}, {"fr", 14}, {"id", 20}, {"it", 21}, {"ja", 22},
                  {"ko", 23}, {"pt", 28}, {"ru", 30}, {"th", 36}, {"tr", 37}, {"vi", 39}};
    for (const auto& c : kCodes)
        if (c.code == lang) return c.language;
    return English;
}
