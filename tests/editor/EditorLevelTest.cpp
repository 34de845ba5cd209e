/*
 * Checks the level model without a scene: template names, placing and removing, counted limits,
 * loading from text, and the tables and grid arithmetic beneath them. A recording host takes the
 * scene's place, so a test can compare what the level asked for with what the level itself holds.
 * Templates have to be added before items of that name can be created or loaded. Some tests pass
 * no host at all, which the level accepts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/model/EditorKinds.h"
#include "editor/model/EditorLevel.h"

namespace hh::editor {
namespace {

// Remembers what the level asked the scene to do.
class RecordingHost : public ItemHost {
  public:
    // Reports success every time, so a placement that fails in these tests was refused by the
    // level itself.
    bool makeItem(int layer, int x, int y, const std::string& name) override {
        items[{layer, x, y}] = name;
        return true;
    }
    void removeItem(int layer, int x, int y) override { items.erase({layer, x, y}); }
    void receiveRecord(int layer, int x, int y, const SlotValues& values) override {
        received[{layer, x, y}] = values;
    }
    // Keyed by layer, x and y. Making an item in a taken cell overwrites its entry, so the size
    // counts occupied cells.
    std::map<std::tuple<int, int, int>, std::string> items;
    std::map<std::tuple<int, int, int>, SlotValues> received;
};

TEST(EditorLevel, TemplateNamesAreSevenPlainCharacters) {
    EditorLevel level;
    EXPECT_TRUE(level.addTemplate("100Rock"));
    // In turn: too short, too long, the two characters that separate entries in the saved text, a
    // space, and a letter outside ASCII.
    for (const char* bad : {"100Roc", "100Rocks", "100Ro|k", "100Ro!k", "100 Rok", "100Rö"})
        EXPECT_FALSE(level.addTemplate(bad)) << bad;
    EXPECT_EQ(level.nameIndex("100Rock"), 0);
    EXPECT_EQ(level.nameIndex("100Roc"), -1);
}

TEST(EditorLevel, PlacingAndRemovingFollowTheSceneCountsAndRecords) {
    RecordingHost host;
    EditorLevel level(&host);
    level.addTemplate("008Flag");
    level.addTemplate("100Rock");

    EXPECT_TRUE(level.create(0, 3, 3, "008Flag"));
    EXPECT_EQ(host.items.at({0, 3, 3}), "008Flag");
    EXPECT_EQ(level.record(0, 3, 3)->datas, filledSlots(1));
    EXPECT_FALSE(level.create(0, 4, 3, "008Flag")) << "only one start point";
    EXPECT_FALSE(level.occupied(0, 4, 3));
    // Columns run from 0 to 399 and layers are 0 and 1, so this call and the next are out of
    // range.
    EXPECT_FALSE(level.create(0, 400, 0, "100Rock"));
    EXPECT_FALSE(level.create(2, 0, 0, "100Rock"));

    level.remove(0, 3, 3);
    EXPECT_TRUE(host.items.empty());
    EXPECT_EQ(level.record(0, 3, 3), nullptr);
    EXPECT_EQ(level.limits().count("008"), 0);
    // Removing the flag gave its place in the limit back, so a second start point is accepted now.
    EXPECT_TRUE(level.create(0, 4, 3, "008Flag"));

    // Placing over an item replaces it and its record.
    level.create(1, 0, 0, "100Rock");
    // Marks the old record with a value that a fresh one does not have, so the 1 read below proves
    // it was replaced.
    level.record(1, 0, 0)->datas[0] = 0;
    EXPECT_TRUE(level.create(1, 0, 0, "100Rock"));
    EXPECT_EQ(level.record(1, 0, 0)->datas[0], 1);
    // The flag and one rock: the second rock took the place of the first.
    EXPECT_EQ(host.items.size(), 2u);
}

TEST(EditorLevel, UnknownTemplateDoesNotUseUpACountedLimit) {
    EditorLevel level;
    level.addTemplate("009Goal");
    // The name has a counted kind's number but was never added as a template. If the refusal still
    // raised the count, it would take room from the valid goal below.
    EXPECT_FALSE(level.create(0, 0, 0, "009Nope"));
    EXPECT_EQ(level.limits().count("009"), 0);
    EXPECT_TRUE(level.create(0, 1, 0, "009Goal"));
}

TEST(EditorLevel, GameInitializeHandsEveryRecordToItsItem) {
    RecordingHost host;
    EditorLevel level(&host);
    level.addTemplate("006Wind");
    level.addTemplate("107Mush");
    // Items come before the '!', each as three digits of x, three of y and the template name.
    // Records follow as cell, kind number, '@' and the slot values split by '#', so slot 1 of this
    // wind zone is 45.
    level.loadText(0, "001001006Wind!001001006@5#45");
    level.loadText(1, "001001107Mush|002001107Mush!001001107@1#2#30");
    level.gameInitialize();
    EXPECT_EQ(host.received.size(), 3u);
    EXPECT_EQ(host.received.at({0, 1, 1})[1], 45);
    EXPECT_EQ(host.received.at({1, 1, 1})[2], 30);
    // The text gave this record three values, and the slots it did not mention read as -1.
    EXPECT_EQ(host.received.at({1, 1, 1})[3], -1);
    // This mushroom has no record in the text, so it gets a fresh one filled with 1.
    EXPECT_EQ(host.received.at({1, 2, 1}), filledSlots(1));
}

// Records are kept in the order their cells were first given one, however many come and go.
TEST(AttributeMap, OrderOfAdditionSurvivesRemovalsAndReplacements) {
    AttributeMap map;
    std::vector<Cell> expected;
    for (int i = 0; i < 3000; ++i) {
        // 37 and 400 share no factor, so x passes through all 400 columns before it repeats, and
        // by then y has moved on. No cell comes up twice, and each set is a true addition.
        const Cell cell{(i * 37) % kGridSize, i / kGridSize};
        map.set(cell.x, cell.y, GridAttribute{"", filledSlots(i)});
        expected.push_back(cell);
        if (i % 3 != 0) {  // two of three additions take an earlier one out, which leaves a gap
            // Taken from the middle, so gaps open between live entries and not just at the ends.
            // Of 3000 additions 2000 are taken out again, which leaves 1000.
            const Cell gone = expected[expected.size() / 2];
            EXPECT_TRUE(map.erase(gone.x, gone.y));
            expected.erase(expected.begin() + static_cast<long>(expected.size() / 2));
        }
    }
    // Replacing the record of the oldest cell must keep it in first place, not move it to the end.
    map.set(expected.front().x, expected.front().y, GridAttribute{"000", filledSlots(-7)});
    EXPECT_FALSE(map.erase(0, 400));
    std::vector<Cell> seen;
    for (const AttributeMap::Entry& entry : map) seen.push_back(entry.cell);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(map.size(), expected.size());
    EXPECT_EQ(map.find(cellKey(expected.front().x, expected.front().y))->datas, filledSlots(-7));
    // A key is x and y as three digits each, so this one asks for column 400, just past the grid.
    EXPECT_EQ(map.find("400000"), nullptr);
}

TEST(EditorGrid, PointsFallInCellsByCeiling) {
    struct Case {
        float px, py;
        std::optional<Cell> cell;
    };
    // A cell is 0.64 wide and its upper edge belongs to it: 0.64 is still cell 0, while 0.65 is
    // cell 1. Zero therefore lies in no cell, and 400 cells end at 256. The huge value must give
    // no cell either, although it fits no integer.
    const Case cases[] = {
        {0.32f, 0.32f, Cell{0, 0}},  {0.64f, 0.65f, Cell{0, 1}},  {255.9f, 1.0f, Cell{399, 1}},
        {0.0f, 0.5f, std::nullopt},  {-0.1f, 0.5f, std::nullopt}, {256.1f, 0.5f, std::nullopt},
        {1e30f, 1.0f, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cellOfPoint(c.px, c.py), c.cell) << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(cellCentre(1, 2).x, 0.96f);
    EXPECT_FLOAT_EQ(cellCentre(1, 2).y, 1.6f);
}

TEST(EditorKinds, TwentyThreeKindsWithTheirRows) {
    ASSERT_EQ(editorKinds().size(), 23u);
    struct Case {
        const char* id;
        const char* name;
        int layer;
        size_t rows;
        // Index of the auto move row that opens the shared block of seven movement and rotation
        // rows, or -1 without one. The mushroom has it at 3, and 3 + 7 gives its 10 rows.
        int moveSetAt;
    };
    const Case cases[] = {
        {"000", "溺水区", 0, 8, 1},      {"004", "重力区", 0, 2, -1},
        {"008", "起点", 0, 0, -1},       {"010", "复活点", 0, 1, -1},
        {"100", "地面墙", 1, 7, 0},      {"104", "火焰", 1, 9, 2},
        {"107", "弹力蘑菇", 1, 10, 3},   {"111", "机关载体", 1, 8, 1},
        {"007", "溺水恢复区", 0, 0, -1},
    };
    for (const Case& c : cases) {
        const KindInfo* kind = findKind(c.id);
        ASSERT_NE(kind, nullptr) << c.id;
        EXPECT_EQ(kind->name, c.name);
        EXPECT_EQ(kind->layer, c.layer);
        EXPECT_EQ(kind->rows.size(), c.rows) << c.id;
        EXPECT_EQ(kind->moveSetAt, c.moveSetAt) << c.id;
        // Row i edits slot i, which lets the panel and the record share one index.
        for (size_t i = 0; i < kind->rows.size(); ++i) EXPECT_EQ(kind->rows[i].slot, int(i));
    }
    const KindInfo& mushroom = *findKind("107");
    EXPECT_EQ(mushroom.rows[0].labelKey, 5017);
    EXPECT_EQ(mushroom.rows[1].control, SlotControl::Scale);
    EXPECT_EQ(mushroom.rows[2].control, SlotControl::Rotate);
    // The order matters, because a dropdown stores the position of its option: the last one here
    // is saved as 3.
    EXPECT_EQ(mushroom.rows[4].options, (std::vector<std::string_view>{"上", "下", "左", "右"}));
    EXPECT_EQ(mushroom.rows[8].options, (std::vector<std::string_view>{"左", "右"}));
    EXPECT_EQ(slotLabel(findKind("006")->rows[1].labelKey), "旋转");
    EXPECT_EQ(slotLabel(5019), "数量");
    EXPECT_EQ(findKind("112"), nullptr);
}

}  // namespace
}  // namespace hh::editor
