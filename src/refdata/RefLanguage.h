#pragma once

#include "refdata/RefBase.h"
#include "refdata/RefCache.h"

#include <string>
#include <string_view>

class Payload;

// One interface text and its translations (table language; the game does not load it, so every
// text shows as its key).
class RefLanguage : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefLanguage";
    RefLanguage() : RefBase(kTypeName) {}

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const TableRow& row, int _line) override;

    // The text of `_key` in the current language, with every "\n" pair turned into a line feed;
    // the key itself when it has no row or no text in that language. `isFormat` changes nothing.
    static std::string GetValue(const std::string& _key, bool isFormat = false);
    // GetValue's text with "{0}", "{1}" ... filled in from `_obj`.
    static std::string GetValueParam(const std::string& _key, const Payload& _obj);

    static RefCache<std::string, RefLanguage> cacheMap;

    // Also the English text.
    std::string Key;
    std::string CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;
};
