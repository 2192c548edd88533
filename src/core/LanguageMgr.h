#pragma once

#include "core/Singleton.h"

#include <map>
#include <string>

// The player's language: a platform system-language code (English 10, Simplified Chinese 40, ...).
class LanguageMgr : public Singleton<LanguageMgr> {
public:
    void Init();
    int CurLang() const { return m_curLang; }
    // Stores the language and sends LangChange.
    void SetCurLang(int language);
    void SwitchLanguage(int language) { SetCurLang(language); }
    const std::map<int, std::string>& NativeNames() const { return m_nativeNames; }

private:
    int m_curLang = 10;
    std::map<int, std::string> m_nativeNames;
};
