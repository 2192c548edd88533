/*
 * Checks how RefLanguage turns a key into display text for the current language, with the key
 * itself as the fallback. The language lives in the LanguageMgr singleton and the rows in a static
 * cache, so each test sets up both before it looks anything up.
 */
#include "refdata/RefLanguage.h"

#include "RefDataFixture.h"
#include "core/LanguageMgr.h"
#include "core/Payload.h"
#include "engine/store/Store.h"

class RefLanguageText : public RefDataFixture {
protected:
    // Gives every test the same starting language, whatever ran before it.
    RefLanguageText() { LanguageMgr::Instance().SetCurLang(LanguageMgr::English); }

    // The doubled backslashes put the two characters backslash and n into the file, not a line
    // feed. The first row has an empty ES cell, and the Bus row ends after CN, so both kinds of
    // missing translation occur.
    void LoadLanguageTable() {
        WriteAsset("refdata/language.txt", "key\ttranslations\n"
                                           "Key\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                                           "Wave Reached\\n{0}\t到达波数\\n{0}\tWelle\\n{0}\t\tVague\\\\n\n"
                                           "Bus\t巴士\n");
        RefDataMgr::LoadGeneric(RefLanguage::cacheMap);
    }
};

TEST_F(RefLanguageText, WithoutTheTableEveryKeyIsItsOwnText) {
    EXPECT_EQ(RefLanguage::GetValue("Starting Gold"), "Starting Gold");
    // With no row found, the key comes back untouched, its backslash-n included.
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Wave Reached\\n{0}");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
}

TEST_F(RefLanguageText, TheCurrentLanguagePicksTheColumn) {
    LoadLanguageTable();
    ASSERT_EQ(RefLanguage::cacheMap.Count(), 2);

    // The table has no English column, yet the row exists, so the key is shown with its
    // backslash-n converted.
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Wave Reached\n{0}");
    LanguageMgr::Instance().SetCurLang(LanguageMgr::ChineseSimplified);
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "到达波数\n{0}");
    EXPECT_EQ(RefLanguage::GetValue("Bus"), "巴士");
    LanguageMgr::Instance().SetCurLang(15);
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Welle\n{0}");
    // A row without that column's text falls back to the key.
    EXPECT_EQ(RefLanguage::GetValue("Bus"), "Bus");
    LanguageMgr::Instance().SetCurLang(34);
    // Here the key keeps its backslash and n, unlike the English lookup above.
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Wave Reached\\n{0}");
    // Only the pair backslash-n becomes a line feed; the backslash before it stays.
    LanguageMgr::Instance().SetCurLang(14);
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Vague\\\n");
    // A language without a column shows the key, with its line feeds.
    LanguageMgr::Instance().SetCurLang(27);
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}"), "Wave Reached\n{0}");
    EXPECT_EQ(RefLanguage::GetValue("Missing"), "Missing");
}

TEST_F(RefLanguageText, IsFormatChangesNothingAndGetValueParamFillsTheLookedUpText) {
    LoadLanguageTable();
    LanguageMgr::Instance().SetCurLang(LanguageMgr::ChineseSimplified);
    EXPECT_EQ(RefLanguage::GetValue("Wave Reached\\n{0}", true), "到达波数\n{0}");
    // The lookup comes first and the filling second, so the {0} of the Chinese text receives the
    // 12.
    EXPECT_EQ(RefLanguage::GetValueParam("Wave Reached\\n{0}", Payload(12)), "到达波数\n12");
    // No row has this key, so the key itself serves as the template.
    EXPECT_EQ(RefLanguage::GetValueParam("Lane {0} of {1}", Payload(3, 4)), "Lane 3 of 4");
    EXPECT_EQ(RefLanguage::GetValueParam("", Payload(3)), "");
}
