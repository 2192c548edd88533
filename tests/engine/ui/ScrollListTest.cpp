/*
 * Builds a scrollable column inside a fixed view and checks the stacking of rows, the scroll range
 * and the clipping by masks. Rows are added under the content node, then the layout pass is run by
 * hand; it places them and sets the content height, from which the scroll range follows. Drags are
 * handed straight to the scroll component, while the mask tests go through the event system and
 * the clip query.
 */
#include "UiTestScene.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace {

using engine::PointerEventData;
using engine::PointerEventKind;

// A 600 x 400 view (centred, at scale 0.5 on a 540 x 960 screen) with a content column of rows 100 high.
class ScrollList : public ::testing::Test {
protected:
    UiTestScene ui{{540, 960}};
    engine::RectTransform* view =
        ui.Rect("View", ui.canvasNode, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 0});
    // Anchored along the view's top edge with its pivot there, the content follows the view's
    // width and grows downwards as its height increases.
    engine::RectTransform* content =
        ui.Rect("Content", view->GetNode(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    engine::VerticalLayoutGroup* layout = content->GetNode()->AddComponent<engine::VerticalLayoutGroup>();
    engine::ScrollRect* scroll = view->GetNode()->AddComponent<engine::ScrollRect>();

    ScrollList() { scroll->content = content->GetNode(); }
    // The centre anchors and the offset {7, 7} are deliberately not where a row belongs, so a
    // correct position can come only from the layout pass.
    engine::RectTransform* Row(const char* name, float height = 100) {
        return ui.Rect(name, content->GetNode(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, height},
                       {7, 7});
    }
    // The top edge of a row in the view's units (the view's top edge is +200).
    float TopOf(engine::RectTransform* row) const {
        // Goes through world space, so the result includes the layout position as well as the
        // scroll offset of the content.
        return view->GetNode()
            ->InverseTransformPoint(row->GetNode()->TransformPoint({0, row->Rect().Max().y, 0}))
            .y;
    }
    void Drag(float screenDy) {
        PointerEventData data;
        data.delta = {0, screenDy};
        scroll->OnPointerEvent(PointerEventKind::Drag, data);
    }
};

TEST_F(ScrollList, TheLayoutStacksActiveRowsFromTheTopAndSizesTheContent) {
    layout->spacing = 10;
    layout->padding = 20;
    engine::RectTransform* a = Row("A");
    engine::RectTransform* hidden = Row("Hidden");
    engine::RectTransform* b = Row("B", 150);
    hidden->GetNode()->SetActive(false);
    layout->SetLayoutVertical();
    // The inactive row takes neither height nor spacing: A ends at 80 and B starts 10 lower, at
    // 70.
    EXPECT_FLOAT_EQ(TopOf(a), 200 - 20);
    EXPECT_FLOAT_EQ(TopOf(b), 200 - 20 - 100 - 10);
    EXPECT_FLOAT_EQ(b->AnchoredPosition().x, 0); // centred, whatever it was before
    EXPECT_FLOAT_EQ(content->Size().y, 20 + 100 + 10 + 150 + 20);
    EXPECT_FLOAT_EQ(content->Size().x, 600); // the width still follows the view

    hidden->GetNode()->SetActive(true);
    layout->SetLayoutVertical();
    // With the hidden row back, B moves down by another 100 + 10, to -40, and the content grows
    // from 300 to 410.
    EXPECT_FLOAT_EQ(TopOf(b), 200 - 20 - 2 * 110);
    EXPECT_FLOAT_EQ(content->Size().y, 20 + 3 * 100 + 2 * 10 + 50 + 20);
}

TEST_F(ScrollList, DraggingScrollsByCanvasUnitsAndStopsAtBothEnds) {
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) Row(name);
    layout->SetLayoutVertical(); // 700 high in a 400 view: 300 to scroll
    ASSERT_FLOAT_EQ(scroll->MaxScroll(), 300);
    struct Case {
        float screenDy, scroll;
    };
    // Screen pixels are half canvas units here; up moves the content up.
    for (const Case c : {Case{50, 100}, Case{-20, 60}, Case{500, 300}, Case{10, 300}, Case{-1000, 0}}) {
        Drag(c.screenDy);
        EXPECT_FLOAT_EQ(scroll->Scroll(), c.scroll) << "after a drag of " << c.screenDy;
    }
    scroll->SetScroll(120);
    EXPECT_FLOAT_EQ(TopOf(content), 200 + 120);
}

TEST_F(ScrollList, ContentShorterThanTheViewDoesNotScroll) {
    Row("A");
    layout->SetLayoutVertical();
    Drag(100);
    // The range is 100 - 400 = -300 before clamping; it must come out as 0, or a drag could push
    // the content away from the top.
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 0);
    EXPECT_FLOAT_EQ(scroll->Scroll(), 0);
}

TEST_F(ScrollList, AMaskLetsNoHitThroughOutsideItsRectangle) {
    view->GetNode()->AddComponent<engine::RectMask>();
    engine::UiImage* row = Row("A", 1000)->GetNode()->AddComponent<engine::UiImage>();
    row->raycastTarget = true;
    layout->SetLayoutVertical();
    engine::RaycastResult hit;
    // The row reaches 1000 down from the view's top, far below the view's bottom edge at -200.
    ASSERT_TRUE(engine::EventSystem::Raycast(ui.ScreenOf({0, 100}), hit));
    EXPECT_EQ(hit.graphic, row);
    // The row spans 200 down to -800, so this point is on the row and it is the mask that refuses
    // the hit.
    EXPECT_FALSE(engine::EventSystem::Raycast(ui.ScreenOf({0, -400}), hit));

    engine::RectMask::ScreenRect clip;
    ASSERT_TRUE(engine::RectMask::ClipOf(*row->GetNode(), clip));
    EXPECT_EQ(clip.min, ui.ScreenOf({-300, -200}));
    EXPECT_EQ(clip.max, ui.ScreenOf({300, 200}));
    view->GetNode()->GetComponent<engine::RectMask>()->SetEnabled(false);
    EXPECT_TRUE(engine::EventSystem::Raycast(ui.ScreenOf({0, -400}), hit));
    // False means that no mask limits the node, not that nothing of it is visible.
    EXPECT_FALSE(engine::RectMask::ClipOf(*row->GetNode(), clip));
}

TEST_F(ScrollList, NestedMasksClipToTheirOverlap) {
    view->GetNode()->AddComponent<engine::RectMask>();
    engine::RectTransform* inner =
        ui.Rect("Inner", view->GetNode(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 800}, {200, 0});
    inner->GetNode()->AddComponent<engine::RectMask>();
    engine::RectMask::ScreenRect clip;
    ASSERT_TRUE(engine::RectMask::ClipOf(*inner->GetNode(), clip));
    // The view spans x -300 to 300 and y -200 to 200, the inner mask x 100 to 300 and y -400 to
    // 400. The clip takes the tighter bound on each side, and a node's own mask counts.
    EXPECT_EQ(clip.min, ui.ScreenOf({100, -200}));
    EXPECT_EQ(clip.max, ui.ScreenOf({300, 200}));
}

} // namespace
