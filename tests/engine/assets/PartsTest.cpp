/*
 * Checks how a declared list of child paths and components is matched against a node tree, and
 * what is logged when the tree falls short of it. The fixture builds a small bus tree and opens a
 * log capture; a test may then rename or add nodes, and must do so before it constructs the parts
 * from the tree. Lookups through the parts are compared with direct finds on the nodes, and
 * failures with the exact error text.
 */
#include "engine/assets/Parts.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace {

class Wheel : public engine::Component {
    ENGINE_COMPONENT(Wheel)
};

std::vector<std::string> Errors(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines)
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
}

// A pooled bus copy: "Bus(Clone)" with "Body/Door" and "Body/Axle" carrying a Wheel, under a pool root.
class AssetParts : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the engine already exists here although it
    // is declared further down.
    AssetParts() {
        engine::Node* pool = engine.GetScene().CreateNode("Pool");
        bus = engine.GetScene().CreateNode("Bus(Clone)", pool);
        engine::Node* body = engine.GetScene().CreateNode("Body", bus);
        engine.GetScene().CreateNode("Door", body);
        engine.GetScene().CreateNode("Axle", body)->AddComponent<Wheel>();
    }

    engine::Engine engine;
    engine::Node* bus = nullptr;
    // Open before the constructor body builds the tree, so an error logged during set-up would
    // also show up in the tests' expectations.
    engine::LogCapture log;
    // Two templates are listed, yet the errors expected for this list name Prefab/Bus alone, for a
    // root node called Bus(Clone).
    const engine::TemplateRequires declared{.owner = "BusView",
                                            .templates = {"Prefab/Car", "Prefab/Bus"},
                                            .children = {"Body/Door"},
                                            .components = {{"Body/Axle", "Wheel"}},
                                            .optional = {{"Body/Horn", ""}}};
};

TEST_F(AssetParts, ACompleteListHandsOutEachDeclaredPart) {
    const engine::Parts parts(declared, *bus);
    EXPECT_TRUE(parts.Complete());
    EXPECT_EQ(parts.Child("Body/Door"), bus->Find("Body/Door"));
    EXPECT_EQ(parts.Get<Wheel>("Body/Axle"), bus->Find("Body/Axle")->GetComponent<Wheel>());
    // A path listed only for its component can also be looked up as a plain child.
    EXPECT_EQ(parts.Child("Body/Axle"), bus->Find("Body/Axle"));
    // An optional part may be absent without a word.
    EXPECT_EQ(parts.Child("Body/Horn"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
}

TEST_F(AssetParts, WhatIsMissingIsOneErrorNamingTheTemplateAndEveryPath) {
    bus->Find("Body/Door")->SetName("Hatch");
    // The Wheel goes along with its renamed node, so Body/Axle fails as a path and is listed
    // beside the door, not reported as a missing component.
    bus->Find("Body/Axle")->GetComponent<Wheel>()->GetNode()->SetName("Shaft");
    const engine::Parts parts(declared, *bus);
    EXPECT_FALSE(parts.Complete());
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "BusView: Prefab/Bus has no \"Body/Door\", \"Body/Axle\"; BusView is off"});
}

TEST_F(AssetParts, AMissingComponentIsNamedWithItsPath) {
    engine::Node* axle = bus->Find("Body/Axle");
    axle->SetName("Spare");
    // A bare node takes over the name Axle: the path resolves again, but the Wheel sits on the
    // node now called Spare and must not count.
    engine.GetScene().CreateNode("Axle", bus->Find("Body"));
    const engine::Parts parts(declared, *bus);
    EXPECT_FALSE(parts.Complete());
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"BusView: Prefab/Bus has no Wheel on \"Body/Axle\"; BusView is off"});
}

TEST_F(AssetParts, APartBelowATemplateRootIsNamedByItsPlaceInTheTemplate) {
    const engine::TemplateRequires door{
        .owner = "DoorView", .templates = {"Prefab/Bus"}, .at = "Body/*", .children = {"Handle"}};
    engine::Node* node = bus->Find("Body/Door");
    const engine::Parts parts(door, *node);
    EXPECT_FALSE(parts.Complete());
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "DoorView: Prefab/Bus node \"Body/Door\" has no \"Handle\"; DoorView is off"});
}

TEST_F(AssetParts, ALookupTheListDoesNotDeclareIsAnErrorAndFindsNothing) {
    const engine::Parts parts(declared, *bus);
    // The list itself is met, so the errors compared below come from the two lookups alone.
    ASSERT_TRUE(parts.Complete());
    EXPECT_EQ(parts.Child("Body"), nullptr);
    // Body/Door is declared as a child but not as carrying a Wheel, so knowing the path is not
    // enough for a component lookup.
    EXPECT_EQ(parts.Get<Wheel>("Body/Door"), nullptr);
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "BusView looks up \"Body\", which its list does not declare",
                  "BusView looks up a Wheel on \"Body/Door\", which its list does not declare"}));
}

} // namespace
