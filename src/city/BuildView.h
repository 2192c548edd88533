#pragma once

#include "engine/scene/NodeRef.h"
#include "logic/CurrencyType.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class MeshRenderer;
class Node;
} // namespace engine
class BuildInfo;
class BuildUI;

// One building of the city map, bound to its record: it rises out of the ground as diamonds are
// poured in, and its panel shows the funding, then the income.
class BuildView {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    BuildInfo* buildInfo = nullptr;
    std::unique_ptr<BuildUI> buildUI;
    engine::MeshRenderer* buildRender = nullptr;
    engine::Node* lookCenter = nullptr;
    double CurCash = 0.0;
    double totalCost = 0.0;
    double perAddCash = 1.0;

    // Finds the building's parts and its panel's; one error names what is missing, and such a
    // building keeps none.
    explicit BuildView(engine::Node* item);
    ~BuildView();
    BuildView(const BuildView&) = delete;
    BuildView& operator=(const BuildView&) = delete;

    void SetData(BuildInfo* _buildInfo);
    void Refresh();
    void RefreshUI();
    // Pours one step: takes it from the diamonds at once and flies one diamond from `mousePoint` to the
    // panel; the record gets it when the diamond lands. 0 when nothing can be poured.
    double AddCash(const glm::vec3& mousePoint, const glm::vec3& targetPos);
    bool IsUnlockFull() const;
    glm::vec3 GetCenterPos() const;

    // totalCost / 50, at least 1, halves to the even neighbour.
    static double CountPerAdd(double totalCost);
    // The smallest of the step, the missing amount and the balance of `type` (0 for other currencies).
    double CountCost(double curCash, CurrencyType type) const;

private:
    // Sets "_YRange" and the height of the body from the record.
    void ApplyHeight();
    // A stored state the building cannot stay in: fully poured yet locked, a collect time unread or
    // ahead of the clock.
    void RepairRecord();
    // "Body" climbs from m_sinkDepth below its place (its top just under the ground) as funding grows.
    engine::Node* m_body = nullptr;
    glm::vec3 m_bodyPos{0.0f};
    float m_sinkDepth = 0.0f;
    // The posts and tape of the building site, until it unlocks.
    engine::Node* m_site = nullptr;
    engine::NodeRef m_life;
};
