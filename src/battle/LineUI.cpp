#include "battle/LineUI.h"

#include "core/NumberFormat.h"
#include "engine/scene/Node.h"
#include "engine/view/Text3D.h"

LineUI::LineUI(engine::Node* item, engine::Text3D* text) : ItemGO(item), Trans(item), txtCombatPower(text) {
    SetActive(false);
}

std::string LineUI::Text(double power, float mul) {
    std::string text = NumberFormat::Format(power, "0.0");
    if (mul > 0.0f) text += "\n+" + NumberFormat::Format(mul, "#%");
    return text;
}

void LineUI::RefreshData(double power, float mul) {
    if (txtCombatPower) txtCombatPower->text = Text(power, mul);
    SetActive(power > 0.0);
}

void LineUI::SetActive(bool show) {
    if (ItemGO) ItemGO->SetActive(show);
}
