/*
 * Runs the window manager on four probe windows whose templates are JSON texts written by each
 * test. A probe records its hooks in g_calls, and TakeCalls() empties that list, so each check
 * sees only what happened since the one before. Instance(), OpenWindow() and CloseWindow() load a
 * window on first use, hence its template must be written earlier. The tests go from hook order
 * through animations, masks, groups and missing templates to the blinds that cover a change of
 * windows. Animated cases let time pass with Wait() and look at a window both midway and after the
 * end.
 */
#include "UiFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Material.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/MaskItemView.h"
#include "ui/WindowChangeMaskView.h"
#include "ui/WindowInfo.h"

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Every hook of every probe window, in call order ("A.OnPreOpen").
Calls g_calls;

// T is the probe class itself, which lets the shared recorder name the window it was called for.
// The hooks take the place of the base's, except OnClose, which also runs the base version.
template <class T>
class Probe : public BaseWindowWrapper<T> {
public:
    void InitCtrl() override { Record("InitCtrl"); }
    void OnPreOpen() override { Record("OnPreOpen"); }
    void OnOpen() override { Record("OnOpen"); }
    void OnPreClose() override { Record("OnPreClose"); }
    void OnClose() override {
        Record("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override { Record("InitMsg"); }
    void ClearMsg() override { Record("ClearMsg"); }

private:
    void Record(const char* hook) {
        // Drops the five letters of "Probe", so ProbeA's hook is recorded as "A.OnOpen".
        g_calls.push_back(std::string(T::StaticTypeName()).substr(5) + "." + hook);
    }
};

// A class name cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define PROBE(Name)                                                                                          \
    class Name : public Probe<Name> {                                                                        \
        ENGINE_COMPONENT(Name)                                                                               \
    };
// NOLINTEND(bugprone-macro-parentheses)
PROBE(ProbeA)
PROBE(ProbeB)
PROBE(ProbeC)
PROBE(ProbeD)
#undef PROBE

// The shared templates as shipped, and probe windows whose WindowInfo each test writes.
class UiWindowMgr : public UiFixture {
protected:
    UiWindowMgr() {
        // Templates name their script by its type name, so the probes must be registered before
        // the first template is loaded.
        engine::ComponentRegistry::Register<ProbeA>();
        engine::ComponentRegistry::Register<ProbeB>();
        engine::ComponentRegistry::Register<ProbeC>();
        engine::ComponentRegistry::Register<ProbeD>();
        // The list is global and would otherwise still hold the calls of an earlier test in the
        // same process.
        g_calls.clear();
        for (const char* path : {"ui/Prefab/WindowMask", "ui/Prefab/WindowClose",
                                 "ui/Prefab/WindowChangeMask", "Materials/UI/Blinds"}) {
            // The shared templates are copied under the same relative paths, so they are found
            // next to the probe templates.
            std::ifstream in(std::string(LANEFIRE_ASSETS_DIR) + "/" + path + ".json");
            std::stringstream text;
            text << in.rdbuf();
            m_assets.WriteFile(std::string(path) + ".json", text.str());
        }
    }

    // A probe window's template: a full-screen root carrying the probe and `info` (WindowInfo fields).
    void WriteWindow(const std::string& name, const std::string& info = "") {
        // `name` gives both the file and the script: "ProbeA" becomes ui/Win_ProbeA.json with a
        // ProbeA component. `info` is bare JSON fields without braces; the comma is added only if
        // there are any, which keeps the text valid when it is empty. Root's image takes no taps
        // unless a test turns that on.
        m_assets.WriteFile("ui/Win_" + name + ".json",
                           R"({"name": "w", "layer": "UI", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": ")" + name +
                               R"("}, {"type": "WindowInfo")" + (info.empty() ? "" : ", " + info) + R"(}],
               "children": [{"name": "Root", "layer": "UI", "components": [{"type": "RectTransform"},
                 {"type": "UiImage", "raycastTarget": false}]}]})");
    }

    static WindowMgr& Mgr() { return WindowMgr::Instance(); }
    static std::vector<std::string> Open() { return Mgr().OpenList(); }
    // Returns the calls recorded so far and leaves the list empty in one step.
    Calls TakeCalls() { return std::exchange(g_calls, {}); }
    int Errors(const std::string& text) const {
        int n = 0;
        // Counts exact matches at error level; a line that merely contains the text does not
        // count.
        for (const auto& line : log.lines)
            n += line.level == engine::LogLevel::Error && line.text == text ? 1 : 0;
        return n;
    }

    // The masks in use, by the window directly above each.
    static int MasksInUse() {
        // Counts the views in state Use; freed ones stay in the list and are skipped.
        int n = 0;
        for (const auto& view : Mgr().maskItemViewList) n += view->State == UIMaskState::Use ? 1 : 0;
        return n;
    }

    test::TempAssets m_assets;
};

TEST_F(UiWindowMgr, HooksRunInTheirOrderAndTheWindowIsCreatedOnce) {
    WriteWindow("ProbeA");
    ProbeA* a = ProbeA::Instance();
    ASSERT_NE(a, nullptr);
    // Loading runs the creation step and nothing else; the window stays hidden until it is opened.
    EXPECT_EQ(TakeCalls(), (Calls{"A.InitCtrl"}));
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_EQ(a->GetNode()->Name(), "Win_ProbeA");
    EXPECT_EQ(a->GetNode()->Parent(), Panel("NormalPanel"));

    // This template sets no animation, so the last hook of opening and of closing runs inside the
    // call and nothing has to wait.
    Mgr().OpenWindow<ProbeA>();
    EXPECT_EQ(TakeCalls(), (Calls{"A.OnPreOpen", "A.InitMsg", "A.OnOpen"}));
    EXPECT_TRUE(a->hasOpen);
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    Mgr().CloseWindow<ProbeA>();
    EXPECT_EQ(TakeCalls(), (Calls{"A.ClearMsg", "A.OnPreClose", "A.OnClose"}));
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    Mgr().OpenWindow<ProbeA>();
    // InitCtrl is not among the calls: the second opening uses the window made by the first.
    EXPECT_EQ(TakeCalls(), (Calls{"A.OnPreOpen", "A.InitMsg", "A.OnOpen"}));
    EXPECT_EQ(ProbeA::Instance(), a);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UiWindowMgr, OpeningAnOpenWindowOrClosingAClosedOneDoesNothing) {
    WriteWindow("ProbeA");
    WriteWindow("ProbeB");
    Mgr().OpenWindow<ProbeA>();
    Mgr().OpenWindow<ProbeB>();
    // A lies under B. Opening A again must not bring it to the front, so its place is noted here
    // and compared afterwards.
    const int aIndex = ProbeA::Instance()->GetNode()->SiblingIndex();
    TakeCalls();
    Mgr().OpenWindow<ProbeA>();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(Open(), (std::vector<std::string>{"ProbeA", "ProbeB"}));
    EXPECT_EQ(ProbeA::Instance()->GetNode()->SiblingIndex(), aIndex);

    // Closing a window that was never loaded loads it (its creation step runs) and does nothing more.
    WriteWindow("ProbeC");
    Mgr().CloseWindow<ProbeC>();
    EXPECT_EQ(TakeCalls(), (Calls{"C.InitCtrl"}));
    EXPECT_TRUE(Mgr().allList.contains("ProbeC"));
    EXPECT_EQ(Open(), (std::vector<std::string>{"ProbeA", "ProbeB"}));
}

TEST_F(UiWindowMgr, EveryAnimationEndsInItsPoseAndRunsTheHookAtItsEnd) {
    // The middle values pick the check. A 1 in midScale or midAlpha means that the value must stay
    // at exactly 1; a 0 means that it must be caught on its way. openPos.y is nonzero for the
    // entry that slides, and then the window must still be well below its place halfway through.
    struct Case {
        const char* info;
        glm::vec3 midScale, openPos; // midway through the entry
        float midAlpha;
    };
    const Case cases[] = {
        {R"("openAnimType": 1, "closeAnimType": 1, "defaultPos": [0, -1000, 0], "openPos": [0, 0, 0])",
         glm::vec3(1.0f),
         {0, -1000, 0},
         1.0f},
        {R"("openAnimType": 2, "closeAnimType": 2)", glm::vec3(0.0f), {0, 0, 0}, 1.0f},
        {R"("openAnimType": 3, "closeAnimType": 3)", glm::vec3(1.0f), {0, 0, 0}, 0.0f},
        {R"("openAnimType": 4, "closeAnimType": 4)", glm::vec3(0.0f), {0, 0, 0}, 0.0f},
    };
    WriteWindow("ProbeA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // ProbeA gets a new template in each round. The old window and the cached assets have to
        // go first, or the animation of the previous case could still be in use.
        Mgr().Clear();
        engine::Assets::ClearCache();
        WriteWindow("ProbeA", std::string(R"("animTime": 0.4, )") + c.info);
        ProbeA* a = ProbeA::Instance();
        engine::Node& node = *a->GetNode();
        // Windows animate on unscaled time: a paused game does not hold them.
        engine::Time::SetTimeScale(0.0f);
        // Throws away the InitCtrl recorded by loading, so that the next check starts with
        // OnPreOpen.
        TakeCalls();
        Mgr().OpenWindow<ProbeA>();
        // Halfway through the 0.4 s entry: the first hooks have run, but OnOpen has to wait for
        // the end.
        Wait(0.2f);
        EXPECT_EQ(TakeCalls(), (Calls{"A.OnPreOpen", "A.InitMsg"}));
        const float scale = node.LocalScale().x;
        const float alpha = a->canvasGroup->alpha;
        // The scale may go a little past 1 on its way, hence the limit of 1.1; alpha has to stay
        // below 0.95.
        EXPECT_TRUE(c.midScale.x == 1.0f ? scale == 1.0f : scale > 0.05f && scale < 1.1f) << scale;
        EXPECT_TRUE(c.midAlpha == 1.0f ? alpha == 1.0f : alpha > 0.05f && alpha < 0.95f) << alpha;
        if (c.openPos.y != 0.0f) {
            EXPECT_LT(node.LocalPosition().y, -100.0f);
        }
        // 0.6 s in total, safely past the 0.4 s of the animation.
        Wait(0.4f);
        EXPECT_EQ(TakeCalls(), (Calls{"A.OnOpen"}));
        EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
        EXPECT_NEAR(node.LocalPosition().y, 0.0f, 1e-3f);

        Mgr().CloseWindow<ProbeA>();
        // Messages are cleared and OnPreClose runs within the call; only OnClose waits for the
        // exit animation.
        EXPECT_EQ(TakeCalls(), (Calls{"A.ClearMsg", "A.OnPreClose"}));
        Wait(0.2f);
        EXPECT_TRUE(node.ActiveSelf()) << "visible until the exit animation ends";
        Wait(0.3f);
        EXPECT_EQ(TakeCalls(), (Calls{"A.OnClose"}));
        EXPECT_FALSE(node.ActiveSelf());
        // The time scale is global, so it is put back for whatever runs next.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(UiWindowMgr, AnEntryWithTheBackEasePopsPastItsSizeAndSettles) {
    WriteWindow("ProbeA", R"("animTime": 0.4, "openAnimType": 2, "inEaseType": 23)");
    engine::Node& node = *ProbeA::Instance()->GetNode();
    Mgr().OpenWindow<ProbeA>();
    float largest = 0.0f;
    // 24 frames of 1/60 s make up the 0.4 s of the entry. The largest scale is collected frame by
    // frame because the overshoot is gone by the end.
    for (int frame = 0; frame < 24; ++frame) {
        Wait(1.0f / 60.0f);
        largest = std::max(largest, node.LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    Wait(0.2f);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 1.0f);
}

TEST_F(UiWindowMgr, AResizeDuringTheEntryStillEndsOpenAndFillingTheNewScreen) {
    WriteWindow("ProbeA",
                R"("openAnimType": 1, "defaultPos": [0, -2000, 0], "openPos": [0, 0, 0], "animTime": 0.4)");
    WriteWindow("ProbeB", R"("openAnimType": 4, "animTime": 0.4)");
    Mgr().OpenWindow<ProbeA>();
    Mgr().OpenWindow<ProbeB>();
    Wait(0.2f);
    // Comes in the middle of both entries, a slide and a scale with fade, so that the new size
    // meets animations that are still running.
    engine::Screen::SetSize(1536, 2048);
    Wait(0.4f);
    // Both windows load on their first opening, so their InitCtrl comes first; A was started
    // earlier and also finishes first.
    EXPECT_EQ(TakeCalls(), (Calls{"A.InitCtrl", "A.OnPreOpen", "A.InitMsg", "B.InitCtrl", "B.OnPreOpen",
                                  "B.InitMsg", "A.OnOpen", "B.OnOpen"}));
    EXPECT_NEAR(ProbeA::Instance()->GetNode()->LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ProbeB::Instance()->GetNode()->LocalScale().x, 1.0f);
    const glm::vec2 panel = Panel("NormalPanel")->GetComponent<engine::RectTransform>()->Size();
    // The window has to match the panel's size after the resize, not the one it had when its entry
    // began.
    EXPECT_EQ(ProbeA::Instance()->GetNode()->GetComponent<engine::RectTransform>()->Size(), panel);
    EXPECT_NEAR(Panel("NormalPanel")->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), 0.95f,
                1e-4f);
}

TEST_F(UiWindowMgr, ACustomAnimationRunsItsHookAtOnceAndLogs) {
    WriteWindow("ProbeA", R"("openAnimType": 5, "closeAnimType": 5)");
    Mgr().OpenWindow<ProbeA>();
    EXPECT_EQ(TakeCalls(), (Calls{"A.InitCtrl", "A.OnPreOpen", "A.InitMsg", "A.OnOpen"}));
    Mgr().CloseWindow<ProbeA>();
    EXPECT_EQ(TakeCalls(), (Calls{"A.ClearMsg", "A.OnPreClose", "A.OnClose"}));
    // One error for the opening and one for the closing.
    EXPECT_EQ(Errors("未实现"), 2);
}

TEST_F(UiWindowMgr, ReopeningDuringTheExitOrClosingDuringTheEntryStopsTheOtherAnimation) {
    WriteWindow("ProbeA", R"("openAnimType": 2, "closeAnimType": 2, "animTime": 0.4)");
    ProbeA* a = ProbeA::Instance();
    Mgr().OpenWindow<ProbeA>();
    Wait(0.6f);
    Mgr().CloseWindow<ProbeA>();
    Wait(0.1f);
    TakeCalls();
    // In the same frame as the close, and during its animation: the window stays up and opens again.
    Mgr().OpenWindow<ProbeA>();
    // Much longer than the 0.4 s exit. Had that animation not been stopped, its OnClose would
    // appear in the list and the window would be hidden.
    Wait(1.0f);
    EXPECT_EQ(TakeCalls(), (Calls{"A.OnPreOpen", "A.InitMsg", "A.OnOpen"}));
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(a->GetNode()->LocalScale().x, 1.0f);

    // Three calls in one frame, and the last one wins. The entry is cut off before its end, so
    // OnOpen is missing; the first exit is cut off too, which leaves a single OnClose.
    Mgr().CloseWindow<ProbeA>();
    Mgr().OpenWindow<ProbeA>();
    Mgr().CloseWindow<ProbeA>();
    Wait(1.0f);
    EXPECT_EQ(TakeCalls(), (Calls{"A.ClearMsg", "A.OnPreClose", "A.OnPreOpen", "A.InitMsg", "A.ClearMsg",
                                  "A.OnPreClose", "A.OnClose"}));
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_TRUE(Open().empty());
}

TEST_F(UiWindowMgr, MasksSitDirectlyUnderTheirWindowsAndReturnToThePool) {
    WriteWindow("ProbeA", R"("mask": true, "color": [0, 0, 0, 0.5], "animTime": 0.2)");
    WriteWindow("ProbeB", R"("mask": true)");
    WriteWindow("ProbeC");
    Mgr().OpenWindow<ProbeA>();
    Mgr().OpenWindow<ProbeC>();
    Mgr().OpenWindow<ProbeB>();
    Wait(0.6f);
    // The casts give both pointers one type, which the list in braces needs.
    for (BaseWindow* w :
         {static_cast<BaseWindow*>(ProbeA::Instance()), static_cast<BaseWindow*>(ProbeB::Instance())}) {
        ASSERT_NE(w->mask, nullptr);
        EXPECT_EQ(w->mask->ItemGO->Parent(), w->GetNode()->Parent());
        // One place below its own window: above everything opened earlier, yet not over the window
        // it belongs to.
        EXPECT_EQ(w->mask->ItemGO->SiblingIndex() + 1, w->GetNode()->SiblingIndex());
    }
    // The strength of the mask comes from the "color" field of the window's template.
    EXPECT_FLOAT_EQ(ProbeA::Instance()->mask->mask->color.a, 0.5f);
    EXPECT_EQ(ProbeC::Instance()->mask, nullptr);
    EXPECT_EQ(MasksInUse(), 2);

    // A closed window frees its mask at once; the mask fades out and hides.
    Mgr().CloseWindow<ProbeA>();
    EXPECT_EQ(ProbeA::Instance()->mask, nullptr);
    EXPECT_EQ(MasksInUse(), 1);
    Wait(0.6f);
    for (const auto& view : Mgr().maskItemViewList)
        if (view->State == UIMaskState::None) {
            EXPECT_FALSE(view->ItemGO->ActiveSelf());
        }

    // Asked for, a mask comes with an unmasked window too; the pool does not grow while one is free.
    Mgr().OpenWindow<ProbeC>();
    Mgr().CloseWindow<ProbeC>();
    Wait(0.1f);
    Mgr().OpenWindow("ProbeC", true);
    EXPECT_NE(ProbeC::Instance()->mask, nullptr);
    EXPECT_EQ(ProbeC::Instance()->mask->ItemGO->SiblingIndex() + 1,
              ProbeC::Instance()->GetNode()->SiblingIndex());
    // B still holds one mask and C takes the one that A gave back, so two are enough for three
    // windows.
    EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
}

TEST_F(UiWindowMgr, ATapOnTheMaskDoesNotReachTheButtonsItCovers) {
    WriteWindow("ProbeA");
    WriteWindow("ProbeB", R"("mask": true, "windowType": 1)");
    Mgr().OpenWindow<ProbeA>();
    engine::Node* root = ProbeA::Instance()->GetNode()->Find("Root");
    // The template leaves this off, and without it the button added below would get no taps.
    root->GetComponent<engine::UiImage>()->raycastTarget = true;
    int clicks = 0;
    root->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    // Press and release each get a frame of their own, so the input is handled as two separate
    // events.
    auto tap = [this] {
        engine::Input::PointerDown(0, {270, 480});
        Tick();
        engine::Input::PointerUp(0, {270, 480});
        Tick();
    };
    tap();
    EXPECT_EQ(clicks, 1);
    // The tap follows without a wait, so the mask must block from the first frame on.
    Mgr().OpenWindow<ProbeB>();
    tap();
    EXPECT_EQ(clicks, 1);
    // Here too no time passes: a mask that is on its way out must let the tap through at once.
    Mgr().CloseWindow<ProbeB>();
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWindowMgr, OpeningAWindowOfAGroupClosesTheOthersOfThatGroupOnly) {
    WriteWindow("ProbeA", R"("group": 2, "closeAnimType": 2, "animTime": 0.2)");
    WriteWindow("ProbeB", R"("group": 2)");
    WriteWindow("ProbeC", R"("group": 2)");
    WriteWindow("ProbeD");
    Mgr().OpenWindow<ProbeA>();
    Mgr().OpenWindow<ProbeD>();
    Mgr().OpenWindow<ProbeB>();
    // A is off the list as soon as B opens, although its exit animation still runs. D has no group
    // and stays, and the list keeps the order of opening.
    EXPECT_EQ(Open(), (std::vector<std::string>{"ProbeD", "ProbeB"}));
    Mgr().OpenWindow<ProbeC>();
    EXPECT_EQ(Open(), (std::vector<std::string>{"ProbeD", "ProbeC"}));
    EXPECT_TRUE(ProbeA::Instance()->GetNode()->ActiveSelf()) << "A leaves with its exit animation";
    Wait(0.4f);
    EXPECT_FALSE(ProbeA::Instance()->GetNode()->ActiveSelf());
    // B has no exit animation, so it was already hidden when C opened.
    EXPECT_FALSE(ProbeB::Instance()->GetNode()->ActiveSelf());
    EXPECT_TRUE(ProbeD::Instance()->GetNode()->ActiveSelf());
}

TEST_F(UiWindowMgr, TheEmptyAreaBehindTheContentClosesTheWindow) {
    WriteWindow("ProbeA", R"("closeOnEmpty": true)");
    ProbeA* a = ProbeA::Instance();
    // The closing area is made when the window loads, before it is opened for the first time.
    ASSERT_NE(a->emptyClose, nullptr);
    EXPECT_EQ(a->emptyClose->Name(), "EmptyClose");
    // As the first child it lies beneath the content, so it gets only the taps that the content
    // does not take.
    EXPECT_EQ(a->GetNode()->Child(0), a->emptyClose);
    Mgr().OpenWindow<ProbeA>();
    a->emptyClose->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(a->hasOpen);
}

TEST_F(UiWindowMgr, AWindowWithoutATemplateOrWithoutItsScriptIsRememberedAsMissing) {
    Mgr().OpenWindow("Nowhere");
    Mgr().OpenWindow("Nowhere");
    Mgr().CloseWindow("Nowhere");
    // Three calls but one failed load: the name is remembered as missing, so the later calls do
    // not try again. Each call still logs that the window is null, the closing one included.
    EXPECT_EQ(Errors("Failed UIPrb_Local from ui/Win_Nowhere"), 1);
    EXPECT_EQ(Errors("无法获得窗口Nowhere资源！"), 1);
    EXPECT_EQ(Errors("open window fail window is null Nowhere"), 3);

    // The template loads, but none of its components is called Bare.
    m_assets.WriteFile("ui/Win_Bare.json", R"({"name": "bare", "components": [{"type": "RectTransform"}]})");
    EXPECT_EQ(Mgr().GetWindow("Bare"), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "预制上没有挂对应的脚本:Bare"));
    // A frame passes before the search, so the removal need not happen within the call itself.
    Tick();
    EXPECT_EQ(engine.GetScene().FindRoot("Win_Bare"), nullptr)
        << "the copy without its script is not left behind";
    Mgr().OpenWindow("Bare");
    EXPECT_TRUE(Open().empty());
    // The name stays in the list without a window behind it, which is how it is remembered as
    // missing.
    EXPECT_TRUE(Mgr().allList.contains("Bare"));
}

TEST_F(UiWindowMgr, TheBlindsCoverTheScreenThenRunTheSwapThenOpen) {
    WriteWindow("ProbeA");
    Mgr().OpenWindow<ProbeA>();
    int begun = 0, over = 0;
    // The first 0.6 s close the blinds and the second 0.6 s open them. `begun` counts the callback
    // at full cover, where windows can be swapped unseen, and `over` the one at the end.
    Mgr().ShowWindowChangeMask(
        *ProbeA::Instance()->GetNode(), 0.6f, 0.6f, [&] { ++begun; }, [&] { ++over; });
    ASSERT_EQ(Mgr().windowChangeMaskViewList.size(), 1u);
    WindowChangeMaskView& view = *Mgr().windowChangeMaskViewList[0];
    ASSERT_NE(view.maskMaterial, nullptr);
    EXPECT_EQ(view.State, UIMaskState::Use);
    EXPECT_EQ(view.ItemGO->Parent(), Panel("NormalPanel"));
    // Halfway through the closing: the blinds have moved but do not cover the screen yet, so the
    // swap must not have run.
    Wait(0.3f);
    const float half = view.maskMaterial->GetFloat("_BlindsValue");
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 1.0f);
    EXPECT_EQ(begun, 0);
    // 0.65 s in total, just past full cover.
    Wait(0.35f);
    EXPECT_EQ(begun, 1);
    // The blinds have to be the last child after the swap, or a window opened by it would show in
    // front of them.
    EXPECT_EQ(view.ItemGO->SiblingIndex(), Panel("NormalPanel")->ChildCount() - 1);
    EXPECT_EQ(over, 0);
    // 1.35 s in total, past the 1.2 s that both halves take.
    Wait(0.7f);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(view.State, UIMaskState::None);
    EXPECT_FALSE(view.ItemGO->ActiveSelf());
    EXPECT_FLOAT_EQ(view.maskMaterial->GetFloat("_BlindsValue"), 0.0f);
    // Both callbacks may be null. The view freed above is taken again, so the list stays at one
    // entry.
    Mgr().ShowWindowChangeMask(*ProbeA::Instance()->GetNode(), 0.1f, 0.1f, nullptr, nullptr);
    EXPECT_EQ(Mgr().windowChangeMaskViewList.size(), 1u) << "the free one is used again";
}

} // namespace
