/*
 * Checks the list, toggle, slider and notice by their visible results. The list is built from
 * JSON, as its fields must be set before it wakes, while the others are added directly and driven
 * by touches or by running time. The expected positions follow from the panel sizes each test
 * sets.
 */
#include "UiFixture.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"

namespace hh::test {
namespace {

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, ScrollListClonesRowsFromTheTemplateTopDown) {
    GameObject& list = panel("RoomList", "center", {0, 0}, {800, 300});
    auto& scroll = list.addComponent<ScrollList>();
    GameObject& content = world.createObject("Content", &list.transform());
    content.addComponent<RectTransform>();
    // The template's height of 100 is also the step from row to row, which the sums below rely on.
    GameObject& row = panel("RoomListEntryPrefab", "top", {0, 0}, {0, 100}, &content);
    world.createObject("RoomNameText", &row.transform()).addComponent<UiText>();
    // Fields as content sets them, then woken as a scene would be.
    std::string fields =
        "{\"content\": \"/Canvas/RoomList/Content\", \"rowTemplate\": "
        "\"/Canvas/RoomList/Content/RoomListEntryPrefab\"}";
    // This list was added in code and has no content or template. It is removed, and flushed
    // because destruction is deferred, so that one list alone works on the content.
    world.destroy(scroll);
    world.flushDestroyed();
    auto node =
        nlohmann::json::parse(R"({"name": "Lister", "components": [{"type": "ScrollList"}]})");
    // Merged into the component's JSON before the build, so the list already knows its content and
    // template when it wakes.
    node["components"][0].update(nlohmann::json::parse(fields));
    GameObject* lister = buildObject(world, node, &list.transform());
    ASSERT_NE(lister, nullptr);
    auto* rows = lister->getComponent<ScrollList>();
    EXPECT_FALSE(row.activeSelf()) << "the template row is kept hidden";
    for (int i = 0; i < 5; ++i)
        rows->addRow()
            ->transform()
            .find("RoomNameText")
            ->gameObject()
            .getComponent<UiText>()
            ->setText("房间" + std::to_string(i));
    EXPECT_EQ(rows->rowCount(), 5);
    // Five rows of 100: the content grows to hold them.
    EXPECT_NEAR(content.getComponent<RectTransform>()->sizeDelta().y, 500, 1e-4);
    Vec2 screen{1920, 1080};
    auto first = placeUi(*rows->row(0), screen), third = placeUi(*rows->row(2), screen);
    // The list is 300 high around y = 540, so its top is at 690. The third row starts two rows
    // lower, at 690 - 200 = 490.
    EXPECT_NEAR(first->toScreen.apply({0, first->rect.y + first->rect.height}).y, 690, 1e-3);
    EXPECT_NEAR(third->toScreen.apply({0, third->rect.y + third->rect.height}).y, 490, 1e-3);
    rows->clearRows();
    // Runs the deferred destruction of the row objects, so the list is also checked once they are
    // gone.
    world.flushDestroyed();
    EXPECT_EQ(rows->rowCount(), 0);
}

TEST_F(WidgetsTest, ToggleSliderAndNotice) {
    GameObject& t = panel("Toggle", "bottom-left", {100, 100}, {80, 80});
    auto& toggle = t.addComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    GameObject& s = panel("audioslider", "bottom-left", {1000, 100}, {400, 40});
    auto& slider = s.addComponent<Slider>();
    float last = -1;
    slider.onValueChanged.addListener([&](float v) { last = v; });
    // The slider is 400 wide around x = 1000, so it runs from 800 to 1200 and (900 - 800) / 400 =
    // 0.25.
    input.pointerDown(3, {900, 100});  // a quarter of the way along
    frame();
    EXPECT_NEAR(last, 0.25f, 1e-3);
    // The finger is beyond the end at 1200 but still holds the slider, and the value stops at 1.
    input.pointerMove(3, {1300, 100});  // dragged past the end
    frame();
    EXPECT_NEAR(slider.value(), 1, 1e-6);

    GameObject& n = panel("Notice", "center", {0, 0}, {600, 100});
    // Hidden while the notice is added and given its delay, so the time counts from the moment it
    // is shown.
    n.setActive(false);
    n.addComponent<Notice>().setDelay(1);
    n.setActive(true);
    world.runFrames(50, 0.016);  // 0.8 s
    EXPECT_TRUE(n.activeSelf());
    // 70 frames in all make 1.12 s, past the delay of 1 s.
    world.runFrames(20, 0.016);
    EXPECT_FALSE(n.activeSelf());
}

}  // namespace
}  // namespace hh::test
