/*
 * Checks the road pieces that are reused to make an endless road. The pieces form a ring in which
 * each knows the one before it; moving a piece on places it behind that predecessor, picks the
 * floor variant for the current wave and scatters that variant's obstacles anew.
 */
#include "BattleFixture.h"

#include <cmath>

namespace {

class BattleGroundView : public BattleFixture {};

TEST_F(BattleGroundView, APieceLeapsToItsPredecessorPlus37) {
    Boot();
    std::vector<GroundView*>& pieces = View().groundViews;
    ASSERT_EQ(pieces.size(), 6u);
    // The ring closes here: the first piece follows the last.
    EXPECT_EQ(pieces[0]->preGround, pieces[5]);
    EXPECT_EQ(pieces[2]->preGround, pieces[1]);
    pieces[3]->MoveNext();
    // Piece 3 already stood at 111, so it stays: the target depends on the predecessor, not on the
    // piece's own place.
    EXPECT_FLOAT_EQ(pieces[3]->GetNode()->Position().z, 74.0f + 37.0f);
    pieces[0]->MoveNext();
    EXPECT_FLOAT_EQ(pieces[0]->GetNode()->Position().z, 185.0f + 37.0f);
    pieces[0]->Recycle();
    EXPECT_FLOAT_EQ(pieces[0]->GetNode()->Position().z, 0.0f);
}

TEST_F(BattleGroundView, TheFloorVariantChangesEveryFiveWavesAndCycles) {
    struct Case {
        int wave;
        int floor;
    };
    Boot();
    GroundView& piece = *View().groundViews[1];
    ASSERT_EQ(piece.floorList.size(), 3u);
    // The index is wave / 5 in whole numbers, modulo 3: 14 gives 2, 15 gives 3 and so 0. Going
    // back from 15 to 14 shows that it is worked out afresh, not counted up.
    for (const Case c :
         {Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{15, 0}, Case{14, 2}}) {
        LevelMgr::SetWave(c.wave);
        piece.MoveNext();
        EXPECT_EQ(piece.ShownFloor(), c.floor) << "wave " << c.wave;
    }
}

// Obstacles land on the verges, clear of the bus and of the zombies' spawn band.
TEST_F(BattleGroundView, ObstaclesAreScatteredBesideTheRoadAndHiddenVariantsKeepTheirs) {
    Boot();
    GroundView& piece = *View().groundViews[2];
    const glm::vec3 hidden = piece.floorList[1].obs[0]->LocalPosition();
    int left = 0;
    for (int round = 0; round < 50; ++round) {
        piece.MoveNext();
        for (const engine::Node* ob : piece.floorList[0].obs) {
            const glm::vec3 p = ob->LocalPosition();
            EXPECT_GE(std::abs(p.x), GroundView::ObsMinX);
            EXPECT_LE(std::abs(p.x), 10.0f);
            EXPECT_GE(p.z, -10.0f);
            EXPECT_LE(p.z, 22.85f);
            EXPECT_EQ(p.y, 0.0f);
            left += p.x < 0.0f ? 1 : 0;
        }
    }
    // Both verges get their share.
    EXPECT_GT(left, 50);
    EXPECT_LT(left, 150);
    // Exact equality: fifty moves have not touched the second variant's obstacle.
    EXPECT_EQ(piece.floorList[1].obs[0]->LocalPosition(), hidden);
}

} // namespace
