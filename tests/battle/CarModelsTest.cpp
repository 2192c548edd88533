#include "BattleFixture.h"

#include "core/ObjectPool.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/view/MeshRenderer.h"

#include <string>

namespace {

class BattleCarModels : public BattleFixture {};

// Every bus model holds what the bus and its lanes look up, with six stand points in every lane.
// Six is what the first run's lanes need: lane 1 (four level-1 soldiers) takes lane 0's two and
// merges; lane 2 (five level-2 soldiers) does not merge on restore and merges once lane 1's product
// joins. Five would merge lane 2 on restore; seven would never fill lane 1.
TEST_F(BattleCarModels, EachModelHasFiveLanesOfSixStandPointsAndEveryPartThePartsLookUp) {
    Boot();
    const int soldierLine = engine::Layers::NameToLayer("SoldierLine");
    ASSERT_GE(soldierLine, 0);
    float lastLength = 0.0f;
    for (int model = 1; model <= 5; ++model) {
        SCOPED_TRACE("Car_" + std::to_string(model));
        engine::Node* bus = ObjectPool::Instance().Get("Model", "Car_" + std::to_string(model), true);
        ASSERT_NE(bus, nullptr);
        for (const char* path :
             {"Car", "Car/CarModel", "Car/SoldierParent", "Car/SpawnPoint", "Car/StandLine", "ShootArea",
              "Car/CarModel/Missile", "Health Bar", "Health Bar/Progress Bar HP/Fx_Progress bar burning",
              "Fx_Wind", "Fx_Invincible", "Car/explosion"})
            EXPECT_NE(bus->Find(path), nullptr) << path;
        EXPECT_NE(bus->Find("Car")->GetComponent<engine::Animator>(), nullptr);
        EXPECT_NE(bus->Find("Car/CarModel")->GetComponent<engine::Collider>(), nullptr);
        const engine::Node* lanes = bus->Find("Car/StandLine");
        ASSERT_EQ(lanes->ChildCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const engine::Node* lane = lanes->Child(i);
            EXPECT_EQ(lane->Name(), std::to_string(i));
            EXPECT_EQ(lane->Layer(), soldierLine);
            EXPECT_NE(lane->GetComponent<engine::Collider>(), nullptr);
            for (const char* path : {"Root/Foot", "Root/buff", "Root/Soldier", "Root/Level_up",
                                     "Root/Fx_quit", "Root/Fx_queue", "UI/CombatPowerUI/Text (TMP)"})
                EXPECT_NE(lane->Find(path), nullptr) << "lane " << i << " " << path;
            EXPECT_EQ(lane->Find("Root/Foot")->ChildCount(), 6) << "lane " << i;
        }
        // The launchers' own units are world units: the rise of one unit is one unit in the world.
        const engine::Node* missiles = bus->Find("Car/CarModel/Missile");
        EXPECT_GE(missiles->ChildCount(), model + 1);
        for (const engine::Node* launcher : missiles->Children()) {
            ASSERT_NE(launcher->Find("missile"), nullptr);
            const glm::vec3 scale = launcher->Find("missile")->LossyScale();
            EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
            EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
            EXPECT_NEAR(scale.z, 1.0f, 1e-4f);
        }
        // Each model is bigger than the last.
        const float length = bus->Find("Car/CarModel")->LocalScale().z;
        EXPECT_GT(length, lastLength);
        lastLength = length;
    }
}

} // namespace
