/*
 * Checks how pointer input on a UI scene turns into handler calls and button clicks. A test gives
 * points in canvas coordinates, which are converted to pixels and passed to Input; the next tick
 * dispatches them to the nearest handler at or above the node that was hit. Results come back as
 * recorded event names, event data and click counters. A pointer stays held from tick to tick, so
 * the tests release a finger before they press it again.
 */
#include "UiTestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/view/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::PointerEventData;
using engine::PointerEventKind;

const char* KindName(PointerEventKind kind) {
    switch (kind) {
    case PointerEventKind::PointerDown:
        return "Down";
    case PointerEventKind::PointerUp:
        return "Up";
    case PointerEventKind::PointerClick:
        return "Click";
    case PointerEventKind::BeginDrag:
        return "BeginDrag";
    case PointerEventKind::Drag:
        return "Drag";
    case PointerEventKind::EndDrag:
        return "EndDrag";
    }
    return "?";
}

// Reads, in its Update, what the event system did earlier in the same frame.
class FrameProbe : public engine::Component {
    ENGINE_COMPONENT(FrameProbe)
public:
    // Optional and not owned: with null, Update records -1, the same value as before any Update
    // has run. The counter must stay alive while the probe is updated.
    int* clicks = nullptr;
    int clicksSeenInUpdate = -1;
    bool overUiInUpdate = false;
    void Update() override {
        clicksSeenInUpdate = clicks ? *clicks : -1;
        overUiInUpdate = engine::EventSystem::IsPointerOverGameObject();
    }
};

class PointerEvents : public ::testing::Test {
protected:
    // 540 x 960 at scale 0.5: canvas point p is screen pixel p / 2 + (270, 480).
    UiTestScene ui{{540, 960}};

    // For example, canvas point (40, 0) becomes pixel (290, 480). Distances halve, so 8 canvas
    // units are 4 pixels.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint * 0.5f + glm::vec2(270, 480); }
    // Press, MoveTo and Release take one frame each, so what the handlers did can be checked as
    // soon as they return.
    void Press(glm::vec2 canvasPoint, int finger = 0) {
        Input::PointerDown(finger, Screen(canvasPoint));
        ui.Tick();
    }
    void MoveTo(glm::vec2 canvasPoint, int finger = 0) {
        Input::PointerMove(finger, Screen(canvasPoint));
        ui.Tick();
    }
    void Release(glm::vec2 canvasPoint, int finger = 0) {
        Input::PointerUp(finger, Screen(canvasPoint));
        ui.Tick();
    }
    // Puts press and release into the same frame; a click has to come out of that single tick.
    void Tap(glm::vec2 canvasPoint) {
        Input::PointerDown(0, Screen(canvasPoint));
        Input::PointerUp(0, Screen(canvasPoint));
        ui.Tick();
    }
    // Listens to every kind, which makes the node the handler for all of them, so events stop here
    // instead of reaching a parent. The listeners keep a reference to `log` and the `data`
    // pointer, so both must outlive the node's events. With a null `data` only the names are
    // recorded.
    engine::PointerEventTrigger* Recorder(engine::Node* node, std::vector<std::string>& log,
                                          std::vector<PointerEventData>* data = nullptr) {
        auto* trigger = node->AddComponent<engine::PointerEventTrigger>();
        for (int k = 0; k < engine::kPointerEventKindCount; ++k) {
            const auto kind = static_cast<PointerEventKind>(k);
            trigger->AddListener(kind, [&log, data, kind](const PointerEventData& d) {
                log.push_back(KindName(kind));
                if (data) data->push_back(d);
            });
        }
        return trigger;
    }
    engine::Button* MakeButton(const std::string& name, glm::vec2 centre, int& clicks) {
        engine::Button* b = ui.Image(name, ui.canvasNode, centre)->GetNode()->AddComponent<engine::Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(PointerEvents, PressDragAndReleaseArriveInOrderWithTheirData) {
    std::vector<std::string> log;
    std::vector<PointerEventData> data;
    Recorder(ui.Image("Pad", ui.canvasNode, {0, 0}, 400)->GetNode(), log, &data);

    Press({0, 0});
    MoveTo({8, 0}); // 4 pixels: still below the drag threshold
    // Now 20 pixels from the press, the drag starts: BeginDrag and the first Drag arrive in the
    // same frame.
    MoveTo({40, 0});
    MoveTo({60, 20});
    Release({60, 20});
    // The click still comes after a drag, because the pad handled both the press and the drag. It
    // is lost when a parent takes the drag, as a later test shows.
    EXPECT_EQ(log, (std::vector<std::string>{"Down", "BeginDrag", "Drag", "Drag", "Up", "Click", "EndDrag"}));

    const glm::vec2 press = Screen({0, 0});
    for (const PointerEventData& d : data) EXPECT_EQ(d.pressPosition, press);
    EXPECT_EQ(data[0].position, press);
    EXPECT_EQ(data[2].position, Screen({40, 0}));
    // Index 2 is the first Drag: the move from 8 to 40 is 32 canvas units, or 16 pixels.
    EXPECT_EQ(data[2].delta, glm::vec2(16, 0)); // since the previous move, not since the press
    EXPECT_EQ(data[3].delta, glm::vec2(10, 10));
    EXPECT_TRUE(data[3].dragging);
    EXPECT_EQ(data[6].position, Screen({60, 20}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    int clicks = 0;
    MakeButton("Ok", {0, 0}, clicks);

    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
    Press({0, 0});
    EXPECT_EQ(clicks, 1);
    Release({5, 5});
    EXPECT_EQ(clicks, 2);

    Press({0, 0});
    MoveTo({300, 0});
    Release({300, 0}); // released away from it
    Press({300, 0});
    MoveTo({0, 0});
    Release({0, 0}); // pressed away from it
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, AHeldButtonShowsItsPressedStateUntilReleased) {
    int clicks = 0;
    engine::Button* b = MakeButton("Ok", {0, 0}, clicks);
    b->pressedScale = 0.95f;
    engine::Graphic* face = b->GetNode()->GetComponent<engine::Graphic>();
    face->color = {1.0f, 0.5f, 0.2f, 0.8f};
    // Copied before the press, which changes the graphic's own color: red goes from 1.0 to 0.85.
    const glm::vec4 rest = face->color;

    Press({0, 0});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_FLOAT_EQ(b->GetNode()->LocalScale().x, 0.95f);
    EXPECT_FLOAT_EQ(face->color.r, 0.85f);
    EXPECT_FLOAT_EQ(face->color.a, 0.8f) << "the tint keeps the alpha";
    // Dragged off and released elsewhere: no click, and the rest state comes back.
    MoveTo({300, 0});
    Release({300, 0});
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->GetNode()->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(face->color, rest);
    EXPECT_EQ(clicks, 0);

    // Hidden while held, it is back at rest when shown again.
    Press({0, 0});
    b->GetNode()->SetActive(false);
    b->GetNode()->SetActive(true);
    EXPECT_EQ(b->GetNode()->LocalScale(), glm::vec3(1.0f));
    // Ends the finger's hold, so that the next Press starts a new one.
    Release({0, 0});

    // A button that cannot be used shows no press.
    b->interactable = false;
    Press({0, 0});
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->GetNode()->LocalScale(), glm::vec3(1.0f));
    Release({0, 0});
}

TEST_F(PointerEvents, AButtonThatCannotBeUsedShowsItsDisabledSpriteUntilUsableAgain) {
    int clicks = 0;
    engine::Button* b = MakeButton("Buy", {0, 0}, clicks);
    auto* image = b->GetNode()->GetComponent<engine::UiImage>();
    // Empty sprites are enough, since the checks compare shared pointers, that is identity and not
    // content.
    auto face = std::make_shared<engine::Sprite>();
    auto grey = std::make_shared<engine::Sprite>();
    image->sprite = face;
    b->disabledSprite = grey;
    ui.Tick();
    EXPECT_EQ(image->sprite, face);
    b->interactable = false;
    // The sprite is swapped during a tick, so a change of `interactable` needs one before the
    // check.
    ui.Tick();
    EXPECT_EQ(image->sprite, grey);
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    ui.Tick();
    EXPECT_EQ(image->sprite, face);
    // A group above that turns its buttons off disables it the same way.
    auto* group = ui.canvasNode->AddComponent<engine::CanvasGroup>();
    // The button's own flag is still true here, so the grey sprite comes from the group alone.
    group->interactable = false;
    ui.Tick();
    EXPECT_EQ(image->sprite, grey);
}

TEST_F(PointerEvents, ClickGoesToTheNearestHandlerUpTheHierarchy) {
    int clicks = 0;
    engine::Button* button = MakeButton("Ok", {0, 0}, clicks);
    ui.Image("Icon", button->GetNode(), {0, 0}, 40); // drawn on top, no handler of its own
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    // A handler nearer the hit takes the event instead.
    std::vector<std::string> log;
    // Created after the icon, so it is drawn above it and is hit first.
    auto* inner = ui.Image("Badge", button->GetNode(), {0, 0}, 20);
    Recorder(inner->GetNode(), log);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Down", "Up", "Click"}));
}

TEST_F(PointerEvents, DragTakenByAParentCancelsTheButtonClick) {
    std::vector<std::string> log;
    engine::Node* list =
        ui.Rect("List", ui.canvasNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetNode();
    // The list listens to drags only and the button has no drag handler, so one gesture is split
    // between two nodes.
    auto* trigger = list->AddComponent<engine::PointerEventTrigger>();
    for (PointerEventKind kind :
         {PointerEventKind::BeginDrag, PointerEventKind::Drag, PointerEventKind::EndDrag})
        trigger->AddListener(kind, [&log, kind](const PointerEventData&) { log.push_back(KindName(kind)); });
    int clicks = 0;
    engine::Button* button = MakeButton("Item", {0, 0}, clicks);
    button->GetNode()->SetParent(list, false);

    Press({0, 0});
    MoveTo({0, 60});
    // Back over the button, so the missing click is due to the drag and not to where the finger
    // was lifted.
    MoveTo({0, 0});
    Release({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"BeginDrag", "Drag", "Drag", "EndDrag"}));
}

TEST_F(PointerEvents, NonInteractableButtonsSwallowTheClick) {
    int clicks = 0, behind = 0;
    // Created first, so it lies under Ok; its counter shows whether a tap falls through.
    MakeButton("Behind", {0, 0}, behind);
    engine::Button* button = MakeButton("Ok", {0, 0}, clicks);

    button->interactable = false;
    Tap({0, 0});
    // Switched back on so that the second tap tests the group's flag alone.
    button->interactable = true;
    auto* group = ui.canvasNode->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0);

    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

// Input is dispatched before Update: the frame's Update already sees the click and the over-UI state,
// even when the press hid what was pressed.
TEST_F(PointerEvents, DispatchRunsBeforeUpdate) {
    int clicks = 0;
    MakeButton("Ok", {0, 0}, clicks);
    auto* probe = ui.canvasNode->AddComponent<FrameProbe>();
    probe->clicks = &clicks;
    Tap({0, 0});
    EXPECT_EQ(probe->clicksSeenInUpdate, 1);

    auto* hides =
        ui.Image("Hides", ui.canvasNode, {0, 300})->GetNode()->AddComponent<engine::PointerEventTrigger>();
    // The handler hides its own node during dispatch. The over-UI state comes from the hit itself,
    // so Update still reads true in that frame.
    hides->AddListener(PointerEventKind::PointerDown,
                       [hides](const PointerEventData&) { hides->GetNode()->SetActive(false); });
    Press({0, 300});
    EXPECT_TRUE(probe->overUiInUpdate);
    EXPECT_FALSE(hides->GetNode()->ActiveSelf());
    Release({0, 300});
}

TEST_F(PointerEvents, PointerOverUiFollowsTheFirstTouch) {
    engine::UiImage* image = ui.Image("Panel", ui.canvasNode, {0, 0}, 200);
    Press({0, 0});
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject(0));

    Press({400, 400}, 1); // a second finger, away from the UI
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(1));
    // An id with no touch behind it gives false.
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject(7));
    Release({400, 400}, 1);

    MoveTo({300, 0});
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
    // Moves back over the panel first, so that the last false is due to `raycastTarget`. The tick
    // after it is needed because the state is worked out again per frame, even without new input.
    MoveTo({0, 0});
    image->raycastTarget = false;
    ui.Tick();
    EXPECT_FALSE(engine::EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerEvents, HandlerGoneWhilePressedGetsNothingMore) {
    std::vector<std::string> log;
    engine::Node* pad = ui.Image("Pad", ui.canvasNode, {0, 0}, 400)->GetNode();
    Recorder(pad, log);
    Press({0, 0});
    pad->Destroy();
    ui.Tick(); // freed at the end of this frame
    // 50 pixels is past the drag threshold, so a living pad would log BeginDrag and Drag here, and
    // Up, Click and EndDrag on the release.
    MoveTo({100, 0});
    Release({100, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Down"}));
}

} // namespace
