#pragma once

#include "ui/BaseWindowWrapper.h"

#include <array>

namespace engine {
class Button;
class Text;
class UiImage;
} // namespace engine

// The settings window: switches for the music, the sounds and vibration. A tap turns one over, is heard
// (or no longer heard) at once and is kept in the save.
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    ENGINE_COMPONENT(SettingWindow)
public:
    enum class Switch { Music, Sound, Vibrate };

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnToggle(Switch which);
    void Refresh();

private:
    struct Row {
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
        engine::UiImage* face = nullptr;
        int listener = 0;
    };
    std::array<Row, 3> m_rows{};
};
