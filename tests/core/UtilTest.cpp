/*
 * Exercises the Util helpers and the number tweens of ToolMgr on real nodes and components. Text
 * set through Util leaves a LangProxy on the label, which remembers the key and its arguments. A
 * language change is broadcast, and the proxies then write their labels again. Tweens advance with
 * the engine's ticks, so the tests step time by exact amounts and read the label in between.
 */
#include "CoreFixture.h"

#include "core/LanguageMgr.h"
#include "core/LocalSave.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/LangProxy.h"
#include "logic/ToolMgr.h"
#include "logic/Util.h"
#include "refdata/RefLanguage.h"

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace {

// Shared by all probes and not reset between tests, so a test has to clear both before it counts.
int g_enables = 0;
int g_disables = 0;

class ActiveProbe : public engine::Component {
    ENGINE_COMPONENT(ActiveProbe)
public:
    void OnEnable() override { ++g_enables; }
    void OnDisable() override { ++g_disables; }
};

class CoreUtil : public CoreFixture {
protected:
    // English is set explicitly so that the expected texts do not depend on the language Init()
    // would choose.
    CoreUtil() {
        LanguageMgr::Instance().Init();
        LanguageMgr::Instance().SetCurLang(LanguageMgr::English);
    }

    // Writes the text on the component directly, not through Util, so the label has no LangProxy
    // until a test adds one.
    engine::Text* Label(const char* text = "") {
        engine::Node* n = engine.GetScene().CreateNode("Label");
        auto* t = n->AddComponent<engine::Text>();
        t->SetText(text);
        return t;
    }
    // Fills in only the key and the CN text, so under English the labels show the key itself. The
    // static table takes ownership of the row.
    static void AddLanguageRow(const std::string& key, const std::string& cn) {
        auto row = std::make_unique<RefLanguage>();
        row->Key = key;
        row->CN = cn;
        RefLanguage::cacheMap.Set(key, std::move(row));
    }
};

TEST_F(CoreUtil, SetExpandActiveLeavesAnUnchangedObjectAlone) {
    engine::Node* n = engine.GetScene().CreateNode("n");
    n->AddComponent<ActiveProbe>();
    // Cleared after the probe is added, so that an enable raised by adding it is not counted.
    g_enables = g_disables = 0;
    Util::SetExpandActive(n, true);
    EXPECT_EQ(g_enables + g_disables, 0);
    Util::SetExpandActive(n, false);
    // The node is already off, so this repeat must not raise a second disable.
    Util::SetExpandActive(n, false);
    EXPECT_EQ(g_disables, 1);
    Util::SetExpandActive(n, true);
    EXPECT_EQ(g_enables, 1);
    Util::SetExpandActive(nullptr, true);
}

TEST_F(CoreUtil, SetTextShowsTheKeyWhileTheLanguageTableIsEmpty) {
    engine::Text* label = Label();
    Util::SetText(label, "Tap To Merge");
    EXPECT_EQ(label->GetText(), "Tap To Merge");
    auto* proxy = label->GetNode()->GetComponent<LangProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isDynamic);
    // The proxy keeps the key, not the shown text, since the key is what a later language change
    // has to look up.
    EXPECT_EQ(proxy->langKey, "Tap To Merge");

    Util::SetTextFormat(label, "Wave {0}", Payload(12));
    EXPECT_EQ(label->GetText(), "Wave 12");
    // Still just the Text and one LangProxy: the second call reuses the proxy, which would
    // otherwise pile up with each update of a label.
    EXPECT_EQ(label->GetNode()->Components().size(), 2u);
    // A null label is ignored. The cast gives the bare nullptr a label type.
    Util::SetText(static_cast<engine::Text*>(nullptr), "x");
}

TEST_F(CoreUtil, LabelsFollowTheLanguage) {
    AddLanguageRow("Hello", "你好");
    AddLanguageRow("Wave {0}", "第{0}波");
    engine::Text* authored = Label("Hello");
    // The proxy takes the text already on the label as its key, which is why the label is given
    // "Hello" first.
    authored->GetNode()->AddComponent<LangProxy>();
    engine::Text* dynamic = Label();
    Util::SetTextFormat(dynamic, "Wave {0}", Payload(3));
    EXPECT_EQ(authored->GetText(), "Hello");

    LanguageMgr::Instance().SetCurLang(LanguageMgr::ChineseSimplified);
    EXPECT_EQ(authored->GetText(), "你好");
    // The pattern is translated first and the remembered 3 is put in afterwards, so the proxy
    // needs the argument as well as the key.
    EXPECT_EQ(dynamic->GetText(), "第3波");
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", 0), 40);

    LanguageMgr::Instance().SwitchLanguage(LanguageMgr::English);
    EXPECT_EQ(authored->GetText(), "Hello");
    EXPECT_EQ(dynamic->GetText(), "Wave 3");
}

TEST_F(CoreUtil, ADestroyedLabelNoLongerListens) {
    engine::Text* label = Label("Hello");
    label->GetNode()->AddComponent<LangProxy>();
    label->GetNode()->Destroy();
    Tick();
    LanguageMgr::Instance().SetCurLang(LanguageMgr::ChineseSimplified);
    // An entry left in the table would be called for a label that is gone at the next broadcast,
    // so the proxy has to take itself out when destroyed.
    EXPECT_TRUE(Send::Instance().broadcastTable[SendType::LangChange].empty());
}

TEST_F(CoreUtil, SetTextOfADateIsUnpadded) {
    engine::Text* label = Label();
    Util::SetText(label, *DateTime::FromParts(2024, 5, 1));
    EXPECT_EQ(label->GetText(), "2024-5-1");
}

TEST_F(CoreUtil, AMissingSpriteIsLoggedAndLeavesNoSprite) {
    engine::Node* n = engine.GetScene().CreateNode("Icon");
    auto* image = n->AddComponent<engine::UiImage>();
    Util::SetSprite(image, "nope", "UI", true);
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Sprite is null UI/nope"));
}

TEST_F(CoreUtil, TryDoubleParseLogsTheTextAndTheReason) {
    double v = -1;
    EXPECT_TRUE(Util::TryDoubleParse("12.5", v));
    EXPECT_EQ(v, 12.5);
    EXPECT_FALSE(Util::TryDoubleParse("12,5x", v));
    // A failed parse overwrites the result with 0, so a caller cannot keep a default value in the
    // variable.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "12,5x Error:Input string was not in a correct format."));
}

TEST_F(CoreUtil, TransformSettersChangeOneComponent) {
    engine::Node* n = engine.GetScene().CreateNode("n");
    n->SetLocalPosition({1, 2, 3});
    Util::SetPosY(n, 7);
    EXPECT_EQ(n->LocalPosition(), glm::vec3(1, 7, 3));
    Util::SetRotY(n, 90);
    // Setting x after y shows that the setter carries the other angles over: y has to remain 90.
    Util::SetRotX(n, 10);
    EXPECT_NEAR(n->LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(n->LocalEulerAngles().x, 10, 1e-3f);
    Util::SetScale(n, 2);
    EXPECT_EQ(n->LocalScale(), glm::vec3(2));
    // The axis has length 2, so it must be normalised for the result to keep its length. A quarter
    // turn about +Y takes +Z to +X.
    EXPECT_NEAR(glm::distance(Util::Rotate({0, 0, 1}, {0, 2, 0}, 90), glm::vec3(1, 0, 0)), 0, 1e-5f);
    // A zero axis has no direction to normalise, and the vector comes back unchanged instead of
    // turning into NaN.
    EXPECT_EQ(Util::Rotate({0, 0, 1}, glm::vec3(0), 90), glm::vec3(0, 0, 1));
}

TEST_F(CoreUtil, GraphicColourSettersKeepTheOtherChannels) {
    engine::Text* label = Label();
    label->color = {0.1f, 0.2f, 0.3f, 0.4f};
    Util::SetAlpha(label, 0.5f);
    EXPECT_EQ(label->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    Util::SetRGB(label, {1, 1, 1});
    EXPECT_EQ(label->color, glm::vec4(1, 1, 1, 0.5f));
}

TEST_F(CoreUtil, PointerListenersAreAddedAndRemovedByKind) {
    engine::Node* n = engine.GetScene().CreateNode("Pad");
    auto* trigger = n->AddComponent<engine::PointerEventTrigger>();
    int downs = 0;
    const int id = Util::AddListener(trigger, engine::PointerEventKind::PointerDown,
                                     [&](const engine::PointerEventData&) { ++downs; });
    EXPECT_TRUE(trigger->HasEntry(engine::PointerEventKind::PointerDown));
    trigger->OnPointerEvent(engine::PointerEventKind::PointerDown, {});
    // Removal needs both the kind and the id that AddListener returned. The second event then
    // finds no listener and the count stays at 1.
    Util::RemoveListener(trigger, engine::PointerEventKind::PointerDown, id);
    trigger->OnPointerEvent(engine::PointerEventKind::PointerDown, {});
    EXPECT_EQ(downs, 1);
}

TEST_F(CoreUtil, ComponentHelpersAddWhenMissingAndFindByPath) {
    engine::Node* root = engine.GetScene().CreateNode("Root");
    engine::Node* child = engine.GetScene().CreateNode("Child", root);
    engine::Text* made = Util::AddMissingComponent<engine::Text>(child);
    // Asking again returns the component already there and adds no duplicate.
    EXPECT_EQ(Util::AddMissingComponent<engine::Text>(child), made);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(root, "Child"), made);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(root, "Nope"), nullptr);
}

TEST_F(CoreUtil, DoNumberCountsOnUnscaledTime) {
    engine::Text* label = Label();
    int starts = 0, ends = 0;
    // The callback for the end comes before the one for the start in the argument list, which is
    // easy to swap as both have the same form.
    engine::Tween tween = ToolMgr::DoNumber(
        label, 100, 200, 0.8f, engine::Ease::Linear, [&] { ++ends; }, [&] { ++starts; });
    // Scale 0 stops game time, so any progress below must come from unscaled time. The scale is
    // static and outlives this test, hence the reset to 1 at the end.
    engine::Time::SetTimeScale(0.0f);
    engine.Tick(0.4f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(label->GetText(), "150");
    // 0.5 s of 0.8 s is 62.5 %, which makes 162.5.
    engine.Tick(0.1f);
    EXPECT_EQ(label->GetText(), "162"); // whole amounts count in whole steps
    // The total of 1.0 s overshoots the 0.8 s, yet the label stops at the end value and the end
    // callback runs once.
    engine.Tick(0.5f);
    EXPECT_EQ(label->GetText(), "200");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tween.IsActive());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CoreUtil, DoNumberStepsShowTheFractionOnlyWhenAnEndHasOne) {
    struct Case {
        double start, end;
        float at;
        const char* shown;
    };
    // A quarter of the way from 10 to 0 is 7.5, shown as 8, while 162.5 in the test above shows as
    // 162, so plain truncation of the value would not give both. One end with a fraction is enough
    // to show decimals: 1.25 and 2.25.
    for (const Case& c : {Case{10, 0, 0.25f, "8"}, Case{0, 2.5, 0.5f, "1.25"}, Case{1.5, 3, 0.5f, "2.25"}}) {
        // The tween of the case before lasts 1 s and is still running, so each case needs a label
        // of its own.
        engine::Text* label = Label();
        ToolMgr::DoNumber(label, c.start, c.end, 1.0f, engine::Ease::Linear);
        engine.Tick(c.at);
        EXPECT_EQ(label->GetText(), c.shown) << c.start << " to " << c.end;
    }
}

TEST_F(CoreUtil, AKilledCountUpStopsWhereItIs) {
    engine::Text* label = Label();
    int ends = 0;
    engine::Tween tween = ToolMgr::DoNumber(label, 0, 10, 1.0f, engine::Ease::Linear, [&] { ++ends; });
    engine.Tick(0.5f);
    // Kill neither jumps to the end value nor runs the end callback. The further second would have
    // been enough to finish the count.
    tween.Kill();
    engine.Tick(1.0f);
    EXPECT_EQ(label->GetText(), "5");
    EXPECT_EQ(ends, 0);
}

} // namespace
