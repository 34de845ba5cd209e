/*
 * Works the editor through its visible widgets, so that layout, hit testing and the wiring from
 * button to tool are checked along with the result. Widgets are found by their path in the scene
 * and tapped at their centres. Taps on cells go through the same hit test, which decides whether a
 * press belongs to the interface or to the grid. The tests then compare the widgets' state with
 * the tool, the records, the items and the saved files.
 */
#include <filesystem>

#include "EditorSceneFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh::editor::testing {
namespace {

// The editor played through its widgets: taps go through the interface's hit test, and the
// pointer the tools see is told apart from presses on the interface the same way.
class EditorInterface : public EditorScene {
  protected:
    GameObject& find(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        static GameObject* none = nullptr;
        return o ? *o : *none;
    }
    // Also false when a parent is hidden, so a row in a closed panel does not count as shown.
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
    static constexpr const char* kRows = "Canvas/AttributePanel/Row";
    // For example, row(2, "Field") gives "Canvas/AttributePanel/Row2/Field", and row(2) gives the
    // row itself.
    std::string row(int i, const std::string& control = "") {
        return kRows + std::to_string(i) + (control.empty() ? "" : "/" + control);
    }
};

TEST_F(EditorInterface, ThePaletteMakesOneButtonPerTemplateAndItsButtonsChooseAndSwitch) {
    openEditor();
    const auto& tab0 = palette->createType[0];
    ASSERT_EQ(tab0.buttonList.size(), tab0.objList.size());
    EXPECT_EQ(tab0.buttonList.front()->name(), "00");
    EXPECT_EQ(tab0.buttonList.back()->name(), "10");
    // Eleven buttons of 110 units each. The content has to be as wide as its buttons together.
    EXPECT_EQ(tab0.content->getComponent<RectTransform>()->sizeDelta(), Vec2(11 * 110, 110));
    EXPECT_EQ(tab0.buttonList[8]->getComponent<UiImage>()->spriteName(), "editor.008Flag");
    EXPECT_EQ(tab0.buttonList[8]->getComponentInChildren<UiText>()->text(), "起点");
    EXPECT_TRUE(shown("Canvas/Tool2/Open")) << "the editor opens in the view tool";

    tap("Canvas/Tool1");
    EXPECT_EQ(drawing->type, Drawing::Type::Delete);
    // Exactly one tool may carry the open mark, so the view tool's mark from the start must be
    // gone.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(shown("Canvas/Tool" + std::to_string(j) + "/Open"), j == 1) << j;

    tap("Canvas/CreateParent/Tab1Button");
    EXPECT_EQ(drawing->create_Layer, Drawing::Create_Layer::layer_1);
    EXPECT_EQ(drawing->nameID, "100Rock");
    EXPECT_EQ(drawing->type, Drawing::Type::Delete) << "a tab keeps the tool";
    EXPECT_TRUE(shown("Canvas/CreateParent/Tab1Page"));
    EXPECT_FALSE(shown("Canvas/CreateParent/Tab0Page"));
    EXPECT_TRUE(shown("Canvas/CreateParent/Tab1Button/Open"));

    GameObject* pass = palette->createType[1].buttonList[3].get();
    // Tapped by pointer and not through Select, so this also shows that the button is wired to its
    // template.
    tap(*pass);
    EXPECT_EQ(drawing->nameID, "102Pass");
    EXPECT_EQ(drawing->type, Drawing::Type::Create) << "an item arms the create tool";
    // The second child of the button's parent is the highlight that marks the chosen item.
    EXPECT_TRUE(pass->transform().parent()->child(1)->gameObject().activeInHierarchy());
    EXPECT_FALSE(palette->createType[1].highlights[0]->activeInHierarchy());

    // A press that starts on the palette and ends over the grid paints nothing.
    const Vec2 onPalette = centreOf(find("Canvas/CreateParent")) + Vec2{300, -60};
    // Sent step by step because tapAt presses and releases at one point, while this stroke has to
    // begin on the palette and end on the grid.
    world.service<Input>().pointerDown(Input::kMouseSource, onPalette);
    world.runFrame(kFrame);
    world.service<Input>().pointerMove(Input::kMouseSource, screenOf(20, 12));
    world.runFrame(kFrame);
    world.service<Input>().pointerUp(Input::kMouseSource, screenOf(20, 12));
    world.runFrame(kFrame);
    // Where the press began decides: the release over a free cell must not turn it into a grid
    // stroke.
    EXPECT_EQ(item(1, 20, 12), nullptr);
    // Over the grid it paints.
    tapAt(screenOf(20, 12));
    ASSERT_NE(item(1, 20, 12), nullptr);
    EXPECT_EQ(item(1, 20, 12)->name(), "102Pass");

    tap("Canvas/Tool3");
    EXPECT_FALSE(shown("Canvas/CreateParent")) << "the test tool hides the palette";
    EXPECT_FALSE(shown("Background"));
    EXPECT_TRUE(shown("Canvas/Tool0")) << "the tools stay to leave it";
    tap("Canvas/Tool2");
    EXPECT_TRUE(shown("Canvas/CreateParent"));
}

TEST_F(EditorInterface, PanelControlsWriteTheRecordByKind) {
    openEditor();
    // Placed directly and not through the palette, so the view tool stays active and the tap below
    // selects the item.
    ASSERT_NE(drawing->_CreategGrid(1, 20, 12, "100Rock"), nullptr);
    tapAt(screenOf(20, 12));
    ASSERT_TRUE(shown("Canvas/AttributePanel"));
    EXPECT_EQ(find("Canvas/AttributePanel/Name").getComponent<UiText>()->text(), "地面墙");
    EXPECT_EQ(find(row(0)).getComponent<UiText>()->text(), "自动移动");
    EXPECT_TRUE(shown(row(0, "Toggle")));
    // Each row holds all five controls, and only the one that suits the slot may be visible.
    for (const char* other : {"Field", "Rotate", "Scale", "Dropdown"})
        EXPECT_FALSE(shown(row(0, other))) << other;
    EXPECT_TRUE(shown(row(1, "Dropdown")));
    EXPECT_TRUE(shown(row(1, "Dropdown/Option3")));
    EXPECT_EQ(find(row(1, "Dropdown/Option3")).getComponentInChildren<UiText>()->text(), "右");
    // Options 0 and 1 are left and right. The extra entries a direction dropdown needs must stay
    // hidden here.
    EXPECT_FALSE(shown(row(5, "Dropdown/Option2"))) << "rotation offers two directions";
    // A wall has seven rows, numbered 0 to 6.
    EXPECT_FALSE(shown(row(7))) << "a wall's rows end with its move set";
    auto* cells = find(row(2, "Field")).getComponent<InputField>();
    EXPECT_EQ(cells->text(), "1");
    EXPECT_FALSE(cells->interactable()) << "auto move is off in a fresh record";

    tap(row(0, "Toggle"));
    EXPECT_TRUE(find(row(0, "Toggle")).getComponent<Toggle>()->isOn());
    // The same field opens as soon as the toggle is on, without reopening the panel.
    EXPECT_TRUE(cells->interactable());
    tap(row(1, "Dropdown/Option3"));
    tap(row(2, "Field"));
    ASSERT_TRUE(cells->isFocused());
    // Clears the 1 that the field already holds, so that the typed text stands alone.
    world.service<Input>().editKey(Key::Backspace);
    world.runFrame(kFrame);
    world.service<Input>().textInput("-5");
    world.runFrame(kFrame);
    EXPECT_EQ(cells->text(), "-5");

    tapAt(screenOf(25, 12));  // an empty cell closes the panel and saves it
    EXPECT_FALSE(shown("Canvas/AttributePanel"));
    const SlotValues& saved = slots(1, 20, 12);
    // A toggle that is on is stored as 0, so this differs from the 1 of a fresh record.
    EXPECT_EQ(saved[0], 0) << "toggle on";
    EXPECT_EQ(saved[1], 3) << "right";
    // Only the size of the number is kept, without its sign.
    EXPECT_EQ(saved[2], 5) << "typed -5";
    // This field was unlocked but never edited, and saving must not change it.
    EXPECT_EQ(saved[3], 1);
}

TEST_F(EditorInterface, RotateScaleAndCopyButtonsActOnTheOpenItem) {
    openEditor();
    ASSERT_NE(drawing->_CreategGrid(1, 20, 12, "107Mush"), nullptr);
    tapAt(screenOf(20, 12));
    ASSERT_TRUE(shown(row(2, "Rotate")));
    tap(row(2, "Rotate"));
    // A quarter turn clockwise from the stored 1 degree; angles read back within 0 … 360.
    EXPECT_EQ(slots(1, 20, 12)[2], 271);

    tap(row(1, "Scale"));
    world.service<Input>().editKey(Key::Backspace);
    world.runFrame(kFrame);
    world.service<Input>().textInput("2");
    world.runFrame(kFrame);
    // The scale takes effect when the edit ends, for the item and its record alike, again without
    // closing the panel.
    world.service<Input>().editKey(Key::Enter);  // ends the edit
    world.runFrame(kFrame);
    EXPECT_EQ(item(1, 20, 12)->transform().localScale().x, 2);
    EXPECT_EQ(slots(1, 20, 12)[1], 2);

    tap("Canvas/AttributePanel/CopyButton");
    // The copy goes into the next column of the same row and takes the values just edited, not
    // those of a fresh item.
    ASSERT_NE(item(1, 21, 12), nullptr);
    EXPECT_EQ(slots(1, 21, 12)[1], 2);
    EXPECT_EQ(slots(1, 21, 12)[2], 271);
}

TEST_F(EditorInterface, SaveButtonWritesTheFilesAndSaysSo) {
    openEditor();
    drawing->_CreategGrid(0, 1, 2, "008Flag");
    tap("Canvas/SaveButton");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "MapInfoDataOne.txt"));
    ASSERT_TRUE(shown("Canvas/SaveNotice"));
    EXPECT_EQ(find("Canvas/SaveNotice").getComponent<UiText>()->text(), "关卡已保存");
    // 150 frames at 60 per second are 2.5 seconds, by which time the notice must have gone.
    world.runFrames(150, kFrame);
    EXPECT_FALSE(shown("Canvas/SaveNotice")) << "the notice goes away by itself";
}

}  // namespace
}  // namespace hh::editor::testing
