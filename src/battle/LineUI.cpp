#include "battle/LineUI.h"

#include "engine/scene/Node.h"
#include "engine/view/Text3D.h"
#include "logic/ToolMgr.h"

LineUI::LineUI(engine::Node* item, engine::Text3D* text) : ItemGO(item), Trans(item), txtCombatPower(text) {
    SetActive(false);
}

std::string LineUI::Text(double power, float mul) {
    // One short line, so it stays large without reaching the neighbouring lanes: the same-gun bonus is
    // counted into the power (the lane's markers show that it applies).
    return ToolMgr::ACNum(power * (1.0 + static_cast<double>(mul)), true);
}

void LineUI::RefreshData(double power, float mul) {
    if (txtCombatPower) txtCombatPower->text = Text(power, mul);
    SetActive(power > 0.0);
}

void LineUI::SetActive(bool show) {
    if (ItemGO) ItemGO->SetActive(show);
}
