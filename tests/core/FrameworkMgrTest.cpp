/*
 * Drives the singleton managers for language, grade, score, tasks, shop, sign-in, settings, sound
 * and scene loading through their public calls, then checks the values left in LocalSave and the
 * messages sent. The fixture turns messages into short texts, so a whole exchange between managers
 * can be compared as one list, order included. Tests for tasks and items put their rows into the
 * static reference tables before they call Init. Listeners see a message in the order they
 * registered, so where Listen stands relative to Init decides how nested messages are recorded.
 */
#include "CoreFixture.h"

#include "core/GradeMgr.h"
#include "core/LanguageMgr.h"
#include "core/LoadSceneMgr.h"
#include "core/LocalSave.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/TextFormat.h"
#include "logic/CurrencyMgr.h"
#include "logic/ScoreMgr.h"
#include "logic/ShopMgr.h"
#include "logic/SignMgr.h"
#include "logic/TaskMgr.h"
#include "refdata/RefShop.h"
#include "refdata/RefTask.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// Writes every message of one type as "Type:value,value".
struct Watch {
    // Kept here because On receives the payload alone and needs the type for its text.
    SendType type;
    // Not owned: it points at the messages list of the fixture.
    Messages* out;
    void On(const Payload& p) {
        std::string text = Name(type);
        // The first value follows a colon and later ones a comma, so values 8 and 12 give
        // "ScoreChange:8,12" and a message without values is its bare name.
        for (std::size_t i = 0; i < p.Count(); ++i) text += (i ? "," : ":") + TextFormat::ValueText(p, i);
        out->push_back(text);
    }
};

class CoreFrameworkMgr : public CoreFixture {
protected:
    // Messages sent before this call are not recorded.
    void Listen(std::initializer_list<SendType> types) {
        for (SendType t : types) {
            // Send is given the raw address of the watch, so each one has its own allocation: a
            // vector holding them by value would move them as it grows.
            watches.push_back(std::make_unique<Watch>(Watch{t, &messages}));
            Send::RegisterMsg(t, watches.back().get(), &Watch::On);
        }
    }
    // The row is stored under its own id and the cache takes ownership of it. Call this before
    // TaskMgr is initialised, as the tests do.
    static void AddTask(int id, TaskType type, int condition) {
        auto row = std::make_unique<RefTask>();
        row->TaskId = id;
        row->TaskType = type;
        row->Condition = condition;
        RefTask::cacheMap.Set(id, std::move(row));
    }
    static void AddItem(int id, UnLockType type, int param) {
        auto row = std::make_unique<RefShop>();
        row->ItemId = id;
        row->UnLockType = type;
        // What this number means depends on the unlock type: for Task it is the id of the task to
        // complete, for Gold it is the price.
        row->Param = param;
        RefShop::cacheMap.Set(id, std::move(row));
    }
    static ShopItemState StateOf(int id) {
        for (const ShopMgr::ShopItem& item : ShopMgr::Instance().Items())
            if (item.ref->ItemId == id) return item.state;
        // An id that no item carries gives -1 cast to the enum, so the caller's comparison fails
        // with a readable value.
        return static_cast<ShopItemState>(-1);
    }

    std::vector<std::unique_ptr<Watch>> watches;
    Messages messages;
};

TEST_F(CoreFrameworkMgr, DeviceLanguagesMapToTheGamesLanguages) {
    LanguageMgr& lang = LanguageMgr::Instance();
    lang.Init();
    EXPECT_EQ(lang.NativeNames().size(), 15u);
    EXPECT_EQ(lang.NativeNames().at(40), "简体中文");
    // Device code 6 is turned into 40, and the codes 99 and -1 fall back to 10.
    const std::pair<int, int> codes[] = {{6, 40},  {40, 40}, {41, 41}, {15, 15},
                                         {39, 39}, {10, 10}, {99, 10}, {-1, 10}};
    for (const auto& [device, game] : codes) EXPECT_EQ(lang.FromDevice(device), game) << device;

    // A bare "zh" yields device code 6, which FromDevice maps to 40 as checked above. A locale
    // without a match, here C and sv_SE, gives 10.
    const std::pair<const char*, int> locales[] = {
        {"de_DE.UTF-8", 15}, {"zh_CN.UTF-8", 40}, {"zh_TW.UTF-8", 41}, {"zh", 6},
        {"pt_BR", 28},       {"C", 10},           {"sv_SE.UTF-8", 10}};
    const char* saved = std::getenv("LC_ALL");
    // The text is copied before the first setenv, which may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved ? saved : "";
    for (const auto& [locale, code] : locales) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LanguageMgr::DeviceLanguage(), code) << locale;
    }
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Nothing is stored yet, so the language comes from the device. Init already ran above, so
    // this also relies on Init not storing the language it picks itself.
    lang.Init();
    EXPECT_EQ(lang.CurLang(), 15);
    // A stored language wins over the one of the device.
    LocalSave::SetInt("CurLanguage", 22);
    lang.Init();
    EXPECT_EQ(lang.CurLang(), 22);
    // The pointer now only tells whether the variable was set at all: an unset variable has to be
    // unset again, not left empty.
    if (saved)
        setenv("LC_ALL", restore.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(CoreFrameworkMgr, LanguageChangesAreStoredAndAnnounced) {
    Listen({SendType::LangChange});
    LanguageMgr::Instance().SetCurLang(41);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", 0), 41);
    EXPECT_EQ(messages, (Messages{"LangChange"}));
}

TEST_F(CoreFrameworkMgr, ExperienceAtTheMaximumRaisesTheGradeKeepingTheRest) {
    Listen({SendType::GradeChange, SendType::ExpChange});
    GradeMgr& grade = GradeMgr::Instance();
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 1);
    EXPECT_EQ(grade.MaxExp(), 200);
    grade.SetCurExp(150);
    // 250 reaches the maximum of 200, so the grade becomes 2, 250 - 200 = 50 remains and the new
    // maximum is 300. The ExpChange message still gives the full change, 250 - 150 = 100, and it
    // follows GradeChange.
    grade.SetCurExp(250);
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), 50);
    EXPECT_EQ(grade.MaxExp(), 300);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
    EXPECT_EQ(messages, (Messages{"ExpChange:150,150,200", "GradeChange:1,2", "ExpChange:100,50,300"}));
}

TEST_F(CoreFrameworkMgr, ABestScoreCompletesItsTaskWhichUnlocksItsItem) {
    // The chain under test: a best score of 10 completes task 7, and that task unlocks item 3.
    // Task 8 has another type and must stay untouched, while item 5 has no condition and is
    // unlocked from the start.
    AddTask(7, TaskType::BestScore, 10);
    AddTask(8, TaskType::SignInDay, 1);
    AddItem(3, UnLockType::Task, 7);
    AddItem(5, UnLockType::None, 0);
    ScoreMgr::Instance().Init();
    TaskMgr::Instance().Init();
    ShopMgr::Instance().Init();
    EXPECT_EQ(StateOf(3), ShopItemState::Lock);
    EXPECT_EQ(StateOf(5), ShopItemState::UnLock);
    Listen({SendType::ScoreChange, SendType::TaskValueChange, SendType::TaskComplete,
            SendType::UnLockItemSuccess});

    // 8 is below the condition of 10, so the task reports a new value but does not complete.
    ScoreMgr::Instance().SetScore(8);
    // ScoreChange carries the change and the new score, 12 - 8 = 4 and 12. Its handling leads to
    // TaskValueChange, then TaskComplete, then UnLockItemSuccess, each sent inside the one before,
    // so the list shows them innermost first.
    ScoreMgr::Instance().SetScore(12);
    // The watches registered after the managers, so a message sent from inside a handler shows first.
    EXPECT_EQ(messages, (Messages{"TaskValueChange:BestScore", "ScoreChange:8,8", "UnLockItemSuccess:UnLock",
                                  "TaskComplete:7", "TaskValueChange:BestScore", "ScoreChange:4,12"}));
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 12);
    EXPECT_TRUE(LocalSave::GetBool("TaskComplete7", false));
    // An incomplete task has no key at all, rather than a stored false.
    EXPECT_FALSE(LocalSave::HasKey("TaskComplete8"));
    EXPECT_TRUE(LocalSave::GetBool("UnLockItemId3", false));
    EXPECT_TRUE(LocalSave::GetBool("NewItemId3", false));
    EXPECT_EQ(StateOf(3), ShopItemState::UnLock);

    // A completed task is not announced again, and the next launch reads what was stored.
    messages.clear();
    ScoreMgr::Instance().SetScore(20);
    EXPECT_EQ(messages, (Messages{"TaskValueChange:BestScore", "ScoreChange:8,20"}));
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    EXPECT_EQ(StateOf(3), ShopItemState::UnLock);
    EXPECT_TRUE(TaskMgr::Instance().Tasks()[0].complete);
}

TEST_F(CoreFrameworkMgr, AGoldItemUnlocksWhenTheGoldCoversItsPrice) {
    AddItem(4, UnLockType::Gold, 60);
    AddItem(6, UnLockType::Gold, 500);
    CurrencyMgr::Instance().Init();
    ShopMgr::Instance().Init();
    Listen({SendType::UnLockItemSuccess, SendType::UseItemChange});
    // Item 6 costs 500 and stays locked. Item 4 costs 60, which leaves 100 - 60 = 40. The second
    // try on item 4 takes no gold and sends nothing, and neither does the unknown id 99.
    Send::SendMsg(SendType::TryUnLockItem, Payload(6));
    Send::SendMsg(SendType::TryUnLockItem, Payload(4));
    Send::SendMsg(SendType::TryUnLockItem, Payload(4));
    Send::SendMsg(SendType::TryUnLockItem, Payload(99));
    EXPECT_EQ(StateOf(4), ShopItemState::UnLock);
    EXPECT_EQ(StateOf(6), ShopItemState::Lock);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 40);
    ShopMgr::Instance().SetUseItemId(4);
    EXPECT_EQ(StateOf(4), ShopItemState::Use);
    EXPECT_EQ(LocalSave::GetInt("UseItemID", 0), 4);
    EXPECT_EQ(messages, (Messages{"UnLockItemSuccess:UnLock", "UseItemChange:4"}));
}

TEST_F(CoreFrameworkMgr, SignInCountsWholeDaysSinceTheLastSignIn) {
    SignMgr& sign = SignMgr::Instance();
    // Half past midnight three days ago: before 00:30 less than three full days have passed, yet 3
    // is still expected, so the count must go by dates and not by elapsed hours.
    LocalSave::SetString("LastSignedTime", DateTime::Today().AddDays(-3).AddMinutes(30).ToGeneralText());
    sign.Init();
    EXPECT_EQ(sign.DayInterval(), 3);
    EXPECT_TRUE(sign.Entries().empty());

    LocalSave::SetString("LastSignedTime", "soon");
    sign.Init();
    // The count covers both Init calls, so the first one, with a readable date, must have logged
    // nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(sign.LastSignedTime(), DateTime::MinValue());

    Listen({SendType::SignDayChange, SendType::TaskValueChange});
    sign.SetSignInDay(2);
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 2);
    EXPECT_EQ(messages, (Messages{"SignDayChange:2", "TaskValueChange:SignInDay"}));
}

TEST_F(CoreFrameworkMgr, SettingsDefaultToOn) {
    SettingsMgr& settings = SettingsMgr::Instance();
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVibrate());
    settings.SetOpenVibrate(false);
    EXPECT_FALSE(settings.OpenVibrate());
    // The stored key is spelled OpenVirate, and changing it would lose choices already saved. The
    // default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 0);
}

TEST_F(CoreFrameworkMgr, ASoundIsNotRepeatedWithinATenthOfASecond) {
    SoundMgr& sound = SoundMgr::Instance();
    Tick();
    EXPECT_NE(sound.GetNode()->Find("musicBg"), nullptr);
    EXPECT_TRUE(sound.PlaySound("zombie_hit"));
    EXPECT_FALSE(sound.PlaySound("zombie_hit"));
    // The wait is kept for each sound by itself, so another sound may play in the same frame.
    EXPECT_TRUE(sound.PlaySound("coin"));
    // Five frames must stay within the tenth of a second and seven must pass it, as at 1/60 s a
    // frame: 0.083 and 0.117. A refused call must not restart the wait, or the try two frames
    // after this refusal would fail too.
    Tick(5);
    EXPECT_FALSE(sound.PlaySound("zombie_hit"));
    Tick(2);
    EXPECT_TRUE(sound.PlaySound("zombie_hit"));
    sound.PlayMusic("bgm");
    EXPECT_EQ(sound.CurMusic(), "bgm");
}

TEST_F(CoreFrameworkMgr, LoadSceneBuildsTheSceneBehindTheLoadingScreen) {
    WriteAsset("Scene/Extra.json", R"({"name": "Extra"})");
    // With true as the last argument the load is complete when the call returns, with no frame in
    // between, but the state still passes through Loading.
    LoadSceneMgr::Instance().LoadScene("Extra", GameState::Main, true);
    EXPECT_NE(engine.GetScene().FindRoot("Extra"), nullptr);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);

    std::vector<float> progress;
    struct Progress {
        std::vector<float>* out;
        void On(const Payload& p) { out->push_back(p.Get<float>(0)); }
    } listener{&progress};
    Send::RegisterMsg(SendType::LoadingProgress, &listener, &Progress::On);
    // With false the call returns in the Loading state after reporting progress 0, and the next
    // frame reports 1 and enters the requested state.
    LoadSceneMgr::Instance().LoadScene("Extra", GameState::Battle, false);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_EQ(progress, (std::vector<float>{0.0f}));
    Tick();
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);

    LoadSceneMgr::Instance().LoadScene("Missing", GameState::Main, true);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "LoadScene: Scene/Missing not found"));
}

} // namespace
