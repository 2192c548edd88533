/*
 * Loads translation rows and resolves a key to display text. GetValue finds the row, lets TextFor
 * choose the column for the current language and unescapes line breaks; GetValueParam then fills
 * in the placeholders.
 */
#include "refdata/RefLanguage.h"

#include "core/LanguageMgr.h"
#include "core/TextFormat.h"

RefCache<std::string, RefLanguage> RefLanguage::cacheMap;

namespace {

// The column of a platform system-language code; the English key for every other language.
const std::string& TextFor(const RefLanguage& ref, int language) {
    // Returns a reference into the record, so it is valid only while cacheMap keeps that record.
    switch (language) {
    case 14:
        return ref.FR;
    case 15:
        return ref.DE;
    case 20:
        return ref.ID;
    case 21:
        return ref.IT;
    case 22:
        return ref.JA;
    case 23:
        return ref.KO;
    case 28:
        return ref.PT;
    case 30:
        return ref.RU;
    case 34:
        return ref.ES;
    case 36:
        return ref.TH;
    case 37:
        return ref.TR;
    case 39:
        return ref.VI;
    case 40:
        return ref.CN;
    case 41:
        return ref.ZH_TW;
    default:
        return ref.Key;
    }
}

} // namespace

void RefLanguage::LoadByLine(const TableRow& row, int _line) {
    RefBase::LoadByLine(row, _line);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

std::string RefLanguage::GetValue(const std::string& _key, [[maybe_unused]] bool isFormat) {
    if (_key.empty()) return {};
    const RefLanguage* ref = cacheMap.Find(_key);
    if (!ref) return _key;
    const std::string& text = TextFor(*ref, LanguageMgr::Instance().CurLang());
    // A column that was empty or missing at load ends up here, so an untranslated text shows its
    // key instead of nothing.
    if (text.empty()) return _key;
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The four characters a\nb become three: a, a line feed, b. A backslash that ends the text
        // has no partner and is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            value += '\n';
            ++i;
        } else {
            value += text[i];
        }
    }
    return value;
}

std::string RefLanguage::GetValueParam(const std::string& _key, const Payload& _obj) {
    // Line breaks are converted before the arguments go in, so a backslash pair inside an argument
    // is not converted here.
    return TextFormat::Format(GetValue(_key), _obj);
}
