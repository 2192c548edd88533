/*
 * Binds three on/off rows to three flags held by SettingsMgr. InitCtrl looks up each row's button,
 * label and face image, InitMsg and ClearMsg attach and detach the click listeners, and a click
 * runs OnToggle, which stores the inverted flag and repaints through Refresh. A row's index ties
 * it together: the same number picks the path, the Row and the Switch value.
 */
#include "ui/SettingWindow.h"

#include "core/SettingsMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/Util.h"

namespace {

// Must keep the order of the Switch enumerators, because row indexes are cast straight to Switch:
// index 1 is both the Sound path and Switch::Sound.
constexpr std::array<const char*, 3> kRows = {"Root/Panel/Music/btnToggle", "Root/Panel/Sound/btnToggle",
                                              "Root/Panel/Vibrate/btnToggle"};

bool IsOn(SettingWindow::Switch which) {
    const SettingsMgr& settings = SettingsMgr::Instance();
    switch (which) {
    case SettingWindow::Switch::Music:
        return settings.OpenMusic();
    case SettingWindow::Switch::Sound:
        return settings.OpenSound();
    case SettingWindow::Switch::Vibrate:
        return settings.OpenVibrate();
    }
    return false;
}

} // namespace

void SettingWindow::InitCtrl() {
    for (std::size_t k = 0; k < kRows.size(); ++k) {
        Row& row = m_rows[k];
        row.button = Control<engine::Button>(kRows[k]);
        row.text = Control<engine::Text>(std::string(kRows[k]) + "/Text");
        row.face = row.button ? row.button->GetNode()->GetComponent<engine::UiImage>() : nullptr;
    }
}

void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::InitMsg() {
    for (std::size_t k = 0; k < m_rows.size(); ++k)
        if (m_rows[k].button) {
            const Switch which = static_cast<Switch>(k);
            // The switch is captured by value, so each listener keeps its own row; the returned id
            // is what ClearMsg needs to remove it.
            m_rows[k].listener = m_rows[k].button->onClick.AddListener([this, which] { OnToggle(which); });
        }
}

void SettingWindow::ClearMsg() {
    for (Row& row : m_rows)
        if (row.button) row.button->onClick.RemoveListener(row.listener);
}

void SettingWindow::OnToggle(Switch which) {
    SettingsMgr& settings = SettingsMgr::Instance();
    // The new value comes from the stored flag, not from the label.
    const bool on = !IsOn(which);
    switch (which) {
    case Switch::Music:
        settings.SetOpenMusic(on);
        break;
    case Switch::Sound:
        settings.SetOpenSound(on);
        break;
    case Switch::Vibrate:
        settings.SetOpenVibrate(on);
        break;
    }
    Refresh();
}

void SettingWindow::Refresh() {
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const bool on = IsOn(static_cast<Switch>(k));
        Util::SetText(m_rows[k].text, on ? "ON" : "OFF");
        // Off: the same face, greyed.
        if (m_rows[k].face) m_rows[k].face->SetRGB(on ? glm::vec3(1.0f) : glm::vec3(0.55f));
    }
}
