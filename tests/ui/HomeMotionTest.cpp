/*
 * Checks that the home screen is in motion before a run and that starting the run resets it. The
 * helpers gather the ground views' "Marking" nodes and their local positions; the test samples
 * those positions, lets time pass, samples again, and compares once more after Start.
 */
#include "battle/BattleFixture.h"

#include "battle/CarView.h"
#include "battle/GroundView.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

#include <vector>

namespace {

class HomeMotion : public BattleFixture {
protected:
    std::vector<engine::Node*> Markings() {
        std::vector<engine::Node*> found;
        for (GroundView* ground : View().groundViews)
            for (engine::Node* child : ground->GetNode()->Children())
                if (child->Name() == "Marking") found.push_back(child);
        return found;
    }
    std::vector<glm::vec3> Places() {
        std::vector<glm::vec3> places;
        for (const engine::Node* marking : Markings()) places.push_back(marking->LocalPosition());
        return places;
    }
};

TEST_F(HomeMotion, TheRoadScrollsAndTheBusRumblesAtHomeAndARunFindsThemAtRest) {
    app::WireUi();
    Boot();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    Tick();
    const std::vector<glm::vec3> at = Places();
    ASSERT_FALSE(at.empty());
    Seconds(0.3f);
    // The comparison by index below relies on both samples walking the same ground views and
    // children in the same order.
    const std::vector<glm::vec3> later = Places();
    EXPECT_NE(at, later);
    // The 1e-4 tolerance also accepts a marking that stayed put, so this loop only rules out a
    // move to larger z; the inequality above is what proves motion.
    for (std::size_t k = 0; k < at.size(); ++k) {
        EXPECT_LT(later[k].z, at[k].z + 1e-4f) << "the markings run toward the bus";
        EXPECT_EQ(later[k].x, at[k].x);
    }
    EXPECT_FALSE(Car().carAnim->GetBool("Idle"));
    EXPECT_NE(MainWindow::Instance()->txtState->GetNode()->LocalScale(), glm::vec3(1.0f))
        << "the label beats";

    Start();
    Tick();
    for (const glm::vec3& place : Places())
        EXPECT_EQ(place.z, 0.0f) << "the template puts every marking at 0";
    EXPECT_EQ(Car().carAnim->GetBool("Idle"), Car().isWaitStop);
}

} // namespace
