#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

// One interface text and its translations (table language; the game does not load it, so every
// text shows as its key).
class RefLanguage : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefLanguage";
    RefLanguage() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& row, int _line) override;

    // The text of `_key` in the current language, with every "\n" pair turned into a line feed;
    // the key itself when it has no row or no text in that language.
    static std::string GetValue(const std::string& _key);

    static RefCache<std::string, RefLanguage> cacheMap;

    // Also the English text.
    std::string Key;
    std::string CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;
};
