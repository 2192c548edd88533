#pragma once

#include "core/Singleton.h"

#include <map>
#include <string>

// The player's language: a platform system-language code (English 10, Simplified Chinese 40, ...).
class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr int English = 10;
    static constexpr int Chinese = 6;
    static constexpr int ChineseSimplified = 40;

    // Fills the native names; the language is the stored one, else the device's (see FromDevice).
    void Init();
    int CurLang() const { return m_curLang; }
    // Stores the language and sends LangChange.
    void SetCurLang(int language);
    void SwitchLanguage(int language) { SetCurLang(language); }
    const std::map<int, std::string>& NativeNames() const { return m_nativeNames; }

    // A device language as the game uses it: plain Chinese counts as Simplified Chinese, and a language
    // the game has no name for falls back to English.
    int FromDevice(int deviceLanguage) const;
    // The system language of this machine (from LC_ALL, LC_MESSAGES or LANG) as a platform code.
    static int DeviceLanguage();

private:
    int m_curLang = English;
    std::map<int, std::string> m_nativeNames;
};
