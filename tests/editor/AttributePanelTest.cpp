/*
 * Drives the attribute panel inside the loaded editor scene, either by opening it directly for an
 * item or by clicking grid cells. The tests compare three things that have to agree: the rows the
 * panel shows, the level's record for the cell, and the item's transform with its own copy of the
 * values. Typed text and toggles stay in the panel until a click on an empty cell saves them.
 * Choosing a tool or selecting another item drops them.
 */
#include <climits>

#include "EditorSceneFixture.h"

namespace hh::editor {
namespace {

using AttributePanel = testing::EditorScene;
using C = SlotControl;

TEST_F(AttributePanel, ShowsTheKindsNameAndOneControlPerSlot) {
    struct Expected {
        int row;
        const char* label;
        SlotControl control;
    };
    struct Case {
        std::string templateName;
        int layer;
        const char* name;
        std::vector<Expected> rows;
    };
    // An entry lists only the rows worth checking, so unlisted rows are not compared: the pool
    // skips rows 3 to 6. An empty list is stricter and means that every row must be hidden.
    const Case cases[] = {
        {"008Flag", 0, "起点", {}},
        {"004Grav", 0, "重力区", {{0, "反重力", C::Toggle}, {1, "重力值", C::Field}}},
        {"006Wind", 0, "风力区", {{0, "风力值", C::Field}, {1, "旋转", C::Rotate}}},
        {"000Pool",
         0,
         "溺水区",
         {{0, "溺水时间", C::Field},
          {1, "自动移动", C::Toggle},
          {2, "方向", C::Dropdown},
          {7, "旋转速度", C::Field}}},
        {"107Mush",
         1,
         "弹力蘑菇",
         {{0, "弹力值", C::Field},
          {1, "缩放", C::Scale},
          {2, "旋转", C::Rotate},
          {3, "自动移动", C::Toggle},
          {4, "方向", C::Dropdown},
          {5, "移动格数", C::Field},
          {6, "移动速度", C::Field},
          {7, "自动旋转", C::Toggle},
          {8, "旋转方向", C::Dropdown},
          {9, "旋转速度", C::Field}}},
        {"111Mech", 1, "机关载体", {{0, "数量", C::Field}, {1, "自动移动", C::Toggle}}},
    };
    openEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(drawing->_CreategGrid(c.layer, 10, 10, c.templateName), nullptr);
        // The panel takes the cell as two three-digit strings, the same form the saved text uses
        // for coordinates.
        panel->PanelShow(std::string(kindOf(c.templateName)), "010", "010");
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(panel->panelName, c.name);
        for (const Expected& e : c.rows) {
            EXPECT_TRUE(panel->row(e.row).shown) << e.row;
            EXPECT_EQ(panel->row(e.row).label, e.label) << e.row;
            EXPECT_EQ(panel->row(e.row).control, e.control) << e.row;
        }
        if (c.rows.empty()) {
            for (int i = 0; i < UI_AttributePanel::kRowCount; ++i)
                EXPECT_FALSE(panel->row(i).shown);
        }
        // Only the mushroom has a dropdown in row 4. The carrier case comes after it, so options
        // left over from the mushroom would be caught here.
        EXPECT_EQ(panel->row(4).dropdownOptions.size(), c.templateName == "107Mush" ? 4u : 0u);
    }
}

TEST_F(AttributePanel, SavesTypedValuesByControlIntoTheRecordAndTheItem) {
    writeLayer(1, "010010107Mush");
    openEditor();
    click(10, 10);
    ASSERT_TRUE(panel->isOpen());
    GameObject* mushroom = item(1, 10, 10);
    // The sign is dropped on saving, so slot 0 ends as 5.
    panel->setFieldText(0, "-5");
    panel->setToggle(3, true);
    panel->setDropdown(4, 2);
    // INT_MIN has no positive counterpart in an int, so the saved value stops at INT_MAX instead
    // of overflowing.
    panel->setFieldText(5, "-2147483648");
    // Text that is no number leaves slot 6 at 1, the value of a fresh record.
    panel->setFieldText(6, "abc");
    panel->endScaleEdit(1, "3");
    panel->pressRotate(2);
    EXPECT_FLOAT_EQ(mushroom->transform().localScale().x, 3);
    // Selecting turned it to its fresh rotation slot (1 degree); a quarter turn clockwise follows.
    EXPECT_FLOAT_EQ(mushroom->transform().localEulerZ(), 271);
    // Rotation is saved from the item's transform and cut to a whole number: 45.7 becomes 45, and
    // the 271 from the button press is not what gets stored.
    mushroom->transform().setLocalEulerZ(45.7f);
    click(20, 12);  // an empty cell closes the panel and saves
    EXPECT_FALSE(panel->isOpen());
    // Slot 3 is 0 because a toggle that is on is stored as 0, and off as 1.
    const SlotValues expected{5, 3, 45, 0, 2, INT_MAX, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(slots(1, 10, 10), expected);
    const auto& own = mushroom->getComponent<GridData_Obj>()->datas;
    EXPECT_EQ(std::vector<int>(own.begin(), own.begin() + 10),
              std::vector<int>(expected.begin(), expected.begin() + 10));
}

TEST_F(AttributePanel, MoveControlsAreUsableOnlyWithTheirToggleOn) {
    writeLayer(1, "010010100Rock");
    openEditor();
    click(10, 10);
    // A fresh record holds 1 in every slot, which a toggle reads as off.
    EXPECT_FALSE(panel->row(0).toggleOn);
    EXPECT_FALSE(panel->row(1).dropdownInteractable);
    EXPECT_FALSE(panel->row(2).fieldInteractable);
    EXPECT_FALSE(panel->row(3).fieldInteractable);
    EXPECT_FALSE(panel->row(6).fieldInteractable);
    panel->setToggle(0, true);
    EXPECT_TRUE(panel->row(1).dropdownInteractable);
    EXPECT_TRUE(panel->row(2).fieldInteractable);
    EXPECT_TRUE(panel->row(3).fieldInteractable);
    // The rotation toggle in row 4 governs rows 5 and 6 by itself, so turning on movement must not
    // unlock them.
    EXPECT_FALSE(panel->row(5).dropdownInteractable);
    panel->setToggle(4, true);
    EXPECT_TRUE(panel->row(5).dropdownInteractable);
    EXPECT_TRUE(panel->row(6).fieldInteractable);
}

TEST_F(AttributePanel, AFreshWindZoneTurnsToOneDegreeWhenFirstSelected) {
    openEditor();
    choose("006Wind");
    click(10, 10);
    // Choosing a template armed the create tool. The next click has to select, not paint.
    palette->FunctionState(static_cast<int>(Drawing::Type::View));
    EXPECT_FLOAT_EQ(item(0, 10, 10)->transform().localEulerZ(), 0);
    click(10, 10);
    EXPECT_FLOAT_EQ(item(0, 10, 10)->transform().localEulerZ(), 1);
}

TEST_F(AttributePanel, ChoosingAToolDiscardsEditsButClickingAnEmptyCellKeepsThem) {
    writeLayer(0, "010010005Jump|011010005Jump");
    openEditor();
    click(10, 10);
    panel->setFieldText(0, "4");
    palette->FunctionState(static_cast<int>(Drawing::Type::View));
    EXPECT_EQ(slots(0, 10, 10)[0], 1);
    click(11, 10);
    panel->setFieldText(0, "6");
    click(10, 10);  // a direct switch to another item does not save either
    EXPECT_EQ(slots(0, 11, 10)[0], 1);
    // The panel now belongs to (10, 10), so this edit lands there and the dropped 6 must not
    // reappear.
    panel->setFieldText(0, "8");
    click(30, 12);
    EXPECT_EQ(slots(0, 10, 10)[0], 8);
}

}  // namespace
}  // namespace hh::editor
