/*
 * Exercises the way from JSON text to live objects: templates and scenes are added as text, then
 * instantiated or loaded, and a Recorder component shows which values and references arrived. Bad
 * values must cost no more than the field they belong to, and references must lead to the right
 * object whether it lies inside the instance or elsewhere in the scene. The last test sets fields
 * on an existing component directly, without a template.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/ContentDump.h"
#include "platform/core/JsonContent.h"

namespace hh::test {
namespace {

class ContentTest : public ::testing::Test {
  protected:
    // Must precede any instantiation: an unregistered type would be treated like "Martian" below.
    void SetUp() override { world.componentTypes().add<Recorder>(); }
    World world{WorldOptions::temporary()};
};

// References are paths from the object itself: "." is the object and "HammerObj" its child. The
// name given here gives way to the template's.
constexpr const char* kCharacter = R"({
  "name": "ignored", "tag": "Player", "layer": 10, "scale": [0.35375, 0.35375],
  "components": [{"type": "Recorder", "speed": 6, "label": "主体", "target": "HammerObj",
                  "others": [".", "HammerObj"], "offset": [0.5, -1]}],
  "children": [{"name": "HammerObj", "tag": "Hammer", "layer": 12, "active": false,
                "position": [0.8, 0.1]}]
})";

TEST_F(ContentTest, TemplateInstanceKeepsItsNameFieldsAndInnerReferences) {
    ASSERT_TRUE(world.templates().addFromJson("Character0", kCharacter));
    GameObject* a = world.templates().instantiate("Character0", {3, 4, 0}, 0);
    // A second instance shows that references are resolved per copy; with one alone, a link to the
    // wrong copy could not show.
    GameObject* b = world.templates().instantiate("Character0", {-3, 4, 0}, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "Character0");
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 10);
    EXPECT_FLOAT_EQ(a->transform().position().x, 3);
    auto* ra = a->getComponent<Recorder>();
    ASSERT_NE(ra, nullptr);
    EXPECT_FLOAT_EQ(ra->speed, 6);
    EXPECT_EQ(ra->label, "主体");
    EXPECT_TRUE(ra->offset == Vec2(0.5f, -1));
    // References resolve inside each instance, not to the first one created.
    EXPECT_EQ(ra->target.get(), &a->transform().find("HammerObj")->gameObject());
    EXPECT_EQ(b->getComponent<Recorder>()->target.get(),
              &b->transform().find("HammerObj")->gameObject());
    ASSERT_EQ(ra->others.size(), 2u);
    EXPECT_EQ(ra->others[0].get(), a);
    // The child starts inactive and is still found by the reference.
    EXPECT_FALSE(ra->target->activeSelf());
}

TEST_F(ContentTest, UnknownTemplateOrTypeFailsQuietlyWithALogLine) {
    EXPECT_EQ(world.templates().instantiate("Nope"), nullptr);
    EXPECT_TRUE(world.log().contains("Nope"));
    // Text that is not JSON is refused when added, while an unknown type or a wrong value is
    // accepted and the object still made.
    EXPECT_FALSE(world.templates().addFromJson("Broken", "{not json"));
    ASSERT_TRUE(world.templates().addFromJson(
        "Odd", R"({"components": [{"type": "Martian"}, {"type": "Recorder", "speed": "fast"}]})"));
    GameObject* o = world.templates().instantiate("Odd");
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->getComponent<Recorder>()->speed, 1);  // wrong type keeps the default
    EXPECT_TRUE(world.log().contains("Martian"));
}

TEST_F(ContentTest, MalformedValuesKeepDefaultsInsteadOfCrashing) {
    const char* cases[] = {
        R"({"components": [{"type": "Recorder", "tint": "#zzzzzz"}]})",
        R"({"components": [{"type": "Recorder", "tint": ["r", 0, 0]}]})",
        R"({"components": [{"type": "Recorder", "offset": {"x": "1", "y": 2}}]})",
        R"({"name": 5, "position": {"x": true}, "components": [{"type": 7}, 3]})",
    };
    int i = 0;
    for (const char* text : cases) {
        std::string name = "Bad" + std::to_string(i++);
        ASSERT_TRUE(world.templates().addFromJson(name, text)) << text;
        GameObject* o = world.templates().instantiate(name);
        ASSERT_NE(o, nullptr) << text;
        // The last case names no usable component type, so its object has no Recorder to look at.
        if (auto* r = o->getComponent<Recorder>()) {
            EXPECT_TRUE(r->tint == Color::white()) << text;
            // A half-valid vector is dropped whole: with x as the text "1", the valid y of 2 is
            // not taken either.
            EXPECT_TRUE(r->offset == Vec2()) << text;
        }
    }
    ASSERT_TRUE(world.templates().addFromJson(
        "Tinted", R"({"components": [{"type": "Recorder", "tint": "#FF000080"}]})"));
    Color c = world.templates().instantiate("Tinted")->getComponent<Recorder>()->tint;
    // Alpha is the last pair: FF, 00, 00, 80 are 255, 0, 0, 128.
    EXPECT_TRUE(c == Color::fromBytes(255, 0, 0, 128));
}

TEST_F(ContentTest, SceneFromJsonResolvesScenePathsAndCloneCopiesState) {
    // The target is listed after the object that names it, so references can be resolved only once
    // all the objects exist.
    ASSERT_TRUE(world.scenes().addFromJson("Sandbox", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "Recorder", "target": "Canvas/Open"}]},
        {"name": "Canvas", "children": [{"name": "Open", "position": [1, 2]}]}
    ]})"));
    world.scenes().load("Sandbox");
    world.runFrame(0.02);
    GameObject* gm = world.find("GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->getComponent<Recorder>()->target.get(), world.find("Canvas/Open"));

    GameObject* copy = world.templates().clone(*gm);
    ASSERT_NE(copy, nullptr);
    // The target lies outside the cloned object, so the copy shares it; references within a
    // template lead to each instance's own child instead.
    EXPECT_EQ(copy->getComponent<Recorder>()->target.get(), world.find("Canvas/Open"));
    std::string dump = dumpObjectText(*copy);
    // The leading slash marks a path from the scene's root, not from the object.
    EXPECT_NE(dump.find("\"target\": \"/Canvas/Open\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST(FieldAccess, AppliesNamedFieldsAndReportsTheRest) {
    World world{WorldOptions::temporary()};
    GameObject& o = world.createObject("o");
    world.createObject("Hammer", &o.transform());
    Recorder& r = o.addComponent<Recorder>();
    // Good fields are applied even when others are refused. "label" is refused for its type and
    // "nope" for not existing, while "Hammer" is looked up below the component's own object.
    auto refused = applyFields(
        r, nlohmann::json::parse(R"({"speed": 6, "label": 3, "target": "Hammer", "nope": 1})"));
    EXPECT_FLOAT_EQ(r.speed, 6);
    EXPECT_EQ(r.target.get(), world.find("o/Hammer"));
    EXPECT_EQ(refused, (std::vector<std::string>{"label", "nope"}));
    EXPECT_EQ(dumpFields(r)["speed"], 6.0);
}

}  // namespace
}  // namespace hh::test
