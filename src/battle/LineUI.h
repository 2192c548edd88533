#pragma once

#include <string>

namespace engine {
class Node;
class Text3D;
} // namespace engine

// The 3D label above a lane: the front soldier's power with the lane's same-gun bonus.
class LineUI {
public:
    engine::Node* ItemGO = nullptr;
    engine::Node* Trans = nullptr;
    engine::Text3D* txtCombatPower = nullptr;

    LineUI() = default;
    // The label's node and its text "CombatPowerUI/Text (TMP)", which the lane looks up; hides the label.
    LineUI(engine::Node* item, engine::Text3D* text);

    // Power raised by the bonus mul (0.1 = +10%), with one decimal, from 1000 in the short
    // format ("1.3K"); shown only when power > 0.
    void RefreshData(double power, float mul);
    void SetActive(bool show);

    static std::string Text(double power, float mul);
};
