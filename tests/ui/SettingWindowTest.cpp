/*
 * Opens the settings window from the main window's gear button and turns its three switches. Each
 * press is followed through to three results: the label, the saved value and whether sound and
 * music are on. The window is then closed and reopened to show that its labels come from the save,
 * and one switch is turned back on.
 */
#include "UiFixture.h"

#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/SettingsMgr.h"
#include "core/SoundClips.h"
#include "core/SoundMgr.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MainWindow.h"
#include "ui/SettingWindow.h"

namespace {

class UiSettingWindow : public UiFixture {
protected:
    UiSettingWindow() { GameStateMgr::Instance().SetWindowActions(nullptr, nullptr); }

    // The rows share one layout, so the row name alone selects the button here and its text in
    // Label.
    static engine::Button* Toggle(const char* row) {
        return SettingWindow::Instance()
            ->ChildNode(std::string("Root/Panel/") + row + "/btnToggle")
            ->GetComponent<engine::Button>();
    }
    static std::string Label(const char* row) {
        return SettingWindow::Instance()
            ->ChildNode(std::string("Root/Panel/") + row + "/btnToggle/Text")
            ->GetComponent<engine::Text>()
            ->GetText();
    }
};

TEST_F(UiSettingWindow, TheGearOpensItAndEachSwitchTurnsOverAtOnceAndIsSaved) {
    SoundMgr::Instance();
    WindowMgr::Instance().OpenWindow<MainWindow>();
    ASSERT_NE(MainWindow::Instance(), nullptr);
    ASSERT_NE(MainWindow::Instance()->btnSetting, nullptr);
    MainWindow::Instance()->btnSetting->onClick.Invoke();
    ASSERT_NE(SettingWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    for (const char* row : {"Music", "Sound", "Vibrate"}) EXPECT_EQ(Label(row), "ON") << row;

    struct Case {
        const char* row;
        const char* key;
    };
    // The keys are spelled out because they must match the saved ones letter for letter.
    for (const Case c :
         {Case{"Music", "OpenMusic"}, Case{"Sound", "OpenSound"}, Case{"Vibrate", "OpenVirate"}}) {
        Toggle(c.row)->onClick.Invoke();
        EXPECT_EQ(Label(c.row), "OFF") << c.row;
        // The default of -1 tells a saved 0 from a key that was never written.
        EXPECT_EQ(LocalSave::GetInt(c.key, -1), 0) << c.key;
    }
    EXPECT_FALSE(engine::Audio::SoundsOn());
    EXPECT_FALSE(engine::Audio::MusicOn());
    // PlaySound reports through its result whether it played, so the switch can be tested without
    // listening: false here, true once Sound is on again.
    EXPECT_FALSE(SoundMgr::Instance().PlaySound(Sounds::Merge));

    // Opened again (as after a new boot), it shows what the save holds.
    WindowMgr::Instance().CloseWindow<SettingWindow>();
    WindowMgr::Instance().OpenWindow<SettingWindow>(false);
    EXPECT_EQ(Label("Sound"), "OFF");
    Toggle("Sound")->onClick.Invoke();
    EXPECT_EQ(Label("Sound"), "ON");
    EXPECT_TRUE(SettingsMgr::Instance().OpenSound());
    EXPECT_TRUE(SoundMgr::Instance().PlaySound(Sounds::Merge));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
