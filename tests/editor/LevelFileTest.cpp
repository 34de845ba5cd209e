/*
 * Checks the on-disk form of a level's two layers and what loading and saving do with bad bytes or
 * blocked paths. A layer's text lists items as cell key plus template name, then, after '!',
 * records as cell key, template digits, '@' and values joined by '#'. Both lists are split by '|',
 * and a length prefix precedes the text in the file. Tests go from a level in memory through the
 * file and back, or start from hand-written bytes. For a damaged file the order is load, keep the
 * copy, then save.
 */
#include <array>
#include <climits>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "editor/model/EditorLevel.h"
#include "editor/model/LayerFile.h"
#include "editor/model/LengthPrefixedText.h"
#include "editor/model/LevelFiles.h"

namespace hh::editor {
namespace {

using testing::TempFolder;

// An entry naming a template that is not added here is skipped on load, so the level that loads
// needs this set as much as the one that saves. The first three digits of a name are the key used
// by records and limits.
EditorLevel levelWithTemplates() {
    EditorLevel level;
    for (const char* name : {"000Pool", "008Flag", "009Goal", "010Save", "100Rock", "104Fire"})
        EXPECT_TRUE(level.addTemplate(name));
    return level;
}

// The values of a newly placed item's record as text: fifteen ones and fourteen '#', 29
// characters.
std::string ones() {
    return "1#1#1#1#1#1#1#1#1#1#1#1#1#1#1";
}

TEST(LevelFile, WorkedExampleIsWrittenAndReadBackByteForByte) {
    TempFolder folder;
    EditorLevel level = levelWithTemplates();
    ASSERT_TRUE(level.create(0, 1, 2, "008Flag"));
    ASSERT_TRUE(level.create(0, 5, 0, "000Pool"));
    ASSERT_TRUE(level.create(1, 0, 0, "100Rock"));
    level.record(0, 5, 0)->datas[0] = 3;
    ASSERT_TRUE(saveLevelFiles(level, folder.path()));

    // Layer 0 takes 38 characters up to its first '@', 29 for the ones, 13 for the next head with
    // its 3, and 27 for the remaining ones: 107, or 0x6B. substr(2) drops the leading "1#" that
    // the edited 3 replaces.
    const std::string one =
        "001002008Flag|005000000Pool!001002008@" + ones() + "|005000000@3#" + ones().substr(2);
    const std::string two = "000000100Rock!000000100@" + ones();
    ASSERT_EQ(one.size(), 107u);
    ASSERT_EQ(two.size(), 53u);
    // The prefix is joined at run time because a hex escape inside one literal would swallow the
    // digits that follow it.
    EXPECT_EQ(folder.read("MapInfoDataOne.txt"), "\x6B" + one);
    EXPECT_EQ(folder.read("MapInfoDataTwo.txt"), "\x35" + two);

    EditorLevel loaded = levelWithTemplates();
    auto loads = loadLevelFiles(loaded, folder.path());
    EXPECT_EQ(loads[0].state, LayerFileState::Read);
    EXPECT_EQ(loaded.nameAt(0, 1, 2), "008Flag");
    EXPECT_EQ(loaded.nameAt(0, 5, 0), "000Pool");
    EXPECT_EQ(loaded.nameAt(1, 0, 0), "100Rock");
    EXPECT_EQ(loaded.itemCount(0) + loaded.itemCount(1), 3);
    EXPECT_EQ(loaded.limits().count("008"), 1);
    SlotValues drowning = filledSlots(1);
    drowning[0] = 3;
    EXPECT_EQ(loaded.record(0, 5, 0)->datas, drowning);
    EXPECT_EQ(loaded.record(0, 5, 0)->kingID, "000");
    EXPECT_EQ(loaded.saveText(0), one);
    EXPECT_EQ(loaded.saveText(1), two);
}

TEST(LevelFile, EmptyLayerIsTheSingleByteZero) {
    TempFolder folder;
    EditorLevel level = levelWithTemplates();
    ASSERT_TRUE(saveLayerFile(level, 0, folder.path()));
    // The expected string is built by count because a literal "\0" would convert to an empty
    // string, which is also what reading a missing file gives.
    EXPECT_EQ(folder.read("MapInfoDataOne.txt"), std::string(1, '\0'));
}

TEST(LevelFile, LayerWithoutRecordsHasNoSeparator) {
    EditorLevel level = levelWithTemplates();
    level.create(1, 3, 4, "100Rock");
    level.create(1, 3, 5, "104Fire");
    // Clearing the records leaves the items in place, so the text ends after the last item with no
    // '!'.
    level.records(1).clear();
    EXPECT_EQ(level.saveText(1), "003004100Rock|003005104Fire");
}

TEST(LevelFile, CellKeysHaveThreeDigitsEach) {
    EditorLevel level = levelWithTemplates();
    level.create(1, 399, 399, "100Rock");
    level.create(1, 0, 7, "100Rock");
    // 399 is the last index of the grid. Items come out ordered by cell although (399, 399) was
    // placed first, while records keep the order of placing.
    EXPECT_EQ(level.saveText(1),
              "000007100Rock|399399100Rock!399399100@" + ones() + "|000007100@" + ones());
}

TEST(LevelFile, SixRespawnPointsLoadFiveAndTheSixthRecordIsDropped) {
    std::string text;
    for (int x = 0; x < 6; ++x) text += (x ? "|" : "") + cellKey(x, 0) + "010Save";
    text += "!";
    for (int x = 0; x < 6; ++x)
        text += (x ? "|" : "") + cellKey(x, 0) + "010@" + std::to_string(x + 10);
    EditorLevel level = levelWithTemplates();
    LayerLoadReport report = level.loadText(0, text);
    // Template 010 is limited to five, so the item at (5, 0) is refused and its record, left
    // without an item, is dropped and counted separately. Record x holds x + 10, so the last one
    // kept, at x = 4, reads 14.
    EXPECT_EQ(report.placed, 5);
    EXPECT_EQ(report.refused, 1);
    EXPECT_EQ(report.droppedRecords, 1);
    EXPECT_FALSE(level.occupied(0, 5, 0));
    EXPECT_EQ(level.record(0, 5, 0), nullptr);
    EXPECT_EQ(level.record(0, 4, 0)->datas[0], 14);
    EXPECT_EQ(level.limits().count("010"), 5);
}

TEST(LevelFile, RoundTripKeepsItemsAndRecordsAndRecordsLoadWithMinusOnes) {
    TempFolder folder;
    EditorLevel level = levelWithTemplates();
    level.create(0, 10, 20, "009Goal");
    level.create(1, 10, 20, "104Fire");
    level.create(1, 11, 20, "104Fire");
    level.record(1, 10, 20)->datas = {0, 3, -1, 7, INT_MIN, INT_MAX, 1, 1, 1, 1, 1, 1, 1, 1, 90};
    ASSERT_TRUE(saveLevelFiles(level, folder.path()));

    EditorLevel loaded = levelWithTemplates();
    loadLevelFiles(loaded, folder.path());
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(loaded.saveText(layer), level.saveText(layer));
        level.forEachItem(layer, [&](int x, int y, std::string_view name) {
            EXPECT_EQ(loaded.nameAt(layer, x, y), name);
            EXPECT_EQ(loaded.record(layer, x, y)->datas, level.record(layer, x, y)->datas);
        });
    }
    // Never edited: fifteen ones.
    EXPECT_EQ(loaded.record(1, 11, 20)->datas, filledSlots(1));

    // A short record fills its first slots and keeps -1 in the rest.
    EditorLevel shortRecord = levelWithTemplates();
    shortRecord.loadText(1, "002003104Fire!002003104@4#5");
    // The base is -1 and not the 1 of a new record: a record that was read replaces all fifteen
    // slots, also those it gives no value for.
    SlotValues expected = filledSlots(-1);
    expected[0] = 4;
    expected[1] = 5;
    EXPECT_EQ(shortRecord.record(1, 2, 3)->datas, expected);
}

TEST(LevelFile, LengthPrefixUsesSevenBitGroups) {
    // A prefix byte carries seven bits, lowest group first, and its top bit says that another byte
    // follows. 107 fits in one byte. 300 is 2 * 128 + 44, so it becomes 44 + 128 = 0xAC and then
    // 2.
    EXPECT_EQ(encodeLengthPrefixed(std::string(107, 'a')).substr(0, 1), "\x6B");
    EXPECT_EQ(encodeLengthPrefixed(std::string(300, 'a')).substr(0, 2), "\xAC\x02");
    EXPECT_EQ(decodeLengthPrefixed(encodeLengthPrefixed(std::string(300, 'b'))),
              std::string(300, 'b'));
    EXPECT_EQ(decodeLengthPrefixed(encodeLengthPrefixed("溺水区")), "溺水区");
}

struct DamagedCase {
    const char* what;
    std::string bytes;
    int items;              // placed on layer 0
    // The default is a value that no case expects, so it marks the cases whose record is not
    // looked at.
    int slot0At102 = -100;  // slot 0 of the record at (1, 2) when checked
};

std::string prefixed(const std::string& text) {
    return encodeLengthPrefixed(text);
}

TEST(LevelFile, DamagedFilesLoadWhatIsSoundAndNeverMore) {
    const std::string flag = "001002008Flag";
    // A bad entry costs only itself: when the flag entry is spoiled the pool still loads, hence 1
    // item. Invalid UTF-8 is the exception and empties the whole layer, even of the sound flag
    // before it. A bad head or first value leaves slot 0 at 1, as in a new record, while values
    // past the fifteenth do not disturb the 7 in slot 0.
    const DamagedCase cases[] = {
        {"no bytes at all", "", 0},
        {"prefix cut short", "\x80", 0},
        {"prefix longer than five groups", "\xFF\xFF\xFF\xFF\xFF\x01", 0},
        {"prefix claims more than the file holds", "\x20" + flag, 1},
        {"text not UTF-8", prefixed(flag + "|002002000Po\xFFl"), 0},
        {"entry of twelve characters", prefixed("00100208Flag|005000000Pool"), 1},
        {"entry of fourteen characters", prefixed("001002008Flagg|005000000Pool"), 1},
        {"coordinate not a number", prefixed("0a1002008Flag|005000000Pool"), 1},
        {"coordinate 400", prefixed("400002008Flag|005000000Pool"), 1},
        {"negative coordinate", prefixed("-01002008Flag|005000000Pool"), 1},
        {"empty entries", prefixed("||" + flag + "|"), 1},
        {"only a separator", prefixed("!"), 0},
        {"more than fifteen values", prefixed(flag + "!001002008@7#" + ones() + "#5#6"), 1, 7},
        {"value beyond 32 bits", prefixed(flag + "!001002008@99999999999#1"), 1, 1},
        {"value not a number", prefixed(flag + "!001002008@x#1"), 1, 1},
        {"value with letters after its digits", prefixed(flag + "!001002008@5x#1"), 1, 1},
        {"lone minus sign", prefixed(flag + "!001002008@-#1"), 1, 1},
        {"signs and leading zeros", prefixed(flag + "!001002008@-0012#+3"), 1, -12},
        {"largest 32-bit value", prefixed(flag + "!001002008@2147483647"), 1, INT_MAX},
        {"smallest 32-bit value", prefixed(flag + "!001002008@-2147483648"), 1, INT_MIN},
        {"record without values", prefixed(flag + "!001002008@"), 1, 1},
        {"record head too short", prefixed(flag + "!00100208@5"), 1, 1},
        {"record head out of grid", prefixed(flag + "!999002008@5"), 1, 1},
        {"extra part after a second separator", prefixed(flag + "!001002008@6!x"), 1, 6},
        {"trailing bytes after the string", prefixed(flag) + "junk", 1, 1},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is the same in every round, so the folder must be destroyed at the end of each
        // one before the next is made.
        TempFolder folder;
        folder.write("MapInfoDataOne.txt", c.bytes);
        EditorLevel level = levelWithTemplates();
        loadLevelFiles(level, folder.path());
        EXPECT_EQ(level.itemCount(0), c.items);
        // The second layer's file was never written; it loads as empty and takes nothing from the
        // first.
        EXPECT_EQ(level.itemCount(1), 0);
        if (c.slot0At102 != -100) {
            ASSERT_NE(level.record(0, 1, 2), nullptr);
            EXPECT_EQ(level.record(0, 1, 2)->datas[0], c.slot0At102);
        }
    }
}

TEST(LevelFile, ADamagedFileIsCopiedAsideLoadedAsFarAsItGoesAndNamesWhatWasSkipped) {
    const std::string flag = "001002008Flag";
    // An empty name means that the warning is not checked. Items are named by unpadded x,y and
    // template, records by their raw head. In the first case the prefix 0x0D is 13, the length of
    // the flag entry alone, yet the two entries after it load too.
    struct Case {
        const char* what;
        std::string bytes;
        int items;
        const char* named;  // in the warning
    } cases[] = {
        {"a prefix shorter than the text", "\x0d" + flag + "|005000000Pool|000000009Goal", 3, ""},
        {"an unknown template", prefixed(flag + "|005000000Xxxx"), 1, "5,0 000Xxxx"},
        {"a cell given twice", prefixed(flag + "|001002000Pool"), 1, "1,2 000Pool"},
        {"a record of sixteen values", prefixed(flag + "!001002008@" + ones() + "#5"), 1,
         "001002008@"},
        {"text that is not UTF-8", prefixed(flag + "|\xFF"), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.write("MapInfoDataOne.txt", c.bytes);
        EditorLevel level = levelWithTemplates();
        auto loads = loadLevelFiles(level, folder.path());
        EXPECT_EQ(level.itemCount(0), c.items);
        EXPECT_TRUE(loads[0].damaged);
        // This fills in copyKept and has to run before the save below, which replaces the damaged
        // bytes.
        keepDamagedCopies(loads, folder.path());
        ASSERT_TRUE(loads[0].copyKept);
        EXPECT_FALSE(loads[1].damaged);
        auto warning = skippedEntriesWarning("MapInfoDataOne", loads[0].report);
        if (*c.named) {
            ASSERT_TRUE(warning);
            EXPECT_NE(warning->find(c.named), std::string::npos) << *warning;
        }
        // Saving writes what was loaded; the damaged bytes stay in the copy.
        ASSERT_TRUE(saveLevelFiles(level, folder.path()));
        EXPECT_EQ(folder.read("MapInfoDataOne.txt.bak"), c.bytes);
        std::string text;
        // The rewritten file reads as sound and a second load finds the same items, so saving
        // loses nothing beyond what the first load skipped.
        EXPECT_EQ(readLayerFile(folder.path() / "MapInfoDataOne.txt", text), LayerFileState::Read);
        EditorLevel again = levelWithTemplates();
        loadLevelFiles(again, folder.path());
        EXPECT_EQ(again.itemCount(0), c.items);
    }
    // A copy that cannot be made is reported, so that nothing saves over the file.
    TempFolder folder;
    // 0x85 has its top bit set and so promises a further prefix byte that never comes.
    folder.write("MapInfoDataOne.txt", "\x85");
    // A directory at the copy's own name keeps the copy from being written there.
    std::filesystem::create_directory(folder.path() / "MapInfoDataOne.txt.bak");
    EditorLevel level = levelWithTemplates();
    auto loads = loadLevelFiles(level, folder.path());
    EXPECT_TRUE(loads[0].damaged);
    keepDamagedCopies(loads, folder.path());
    EXPECT_FALSE(loads[0].copyKept);
}

TEST(LevelFile, FileStatesTellMissingFromDamaged) {
    TempFolder folder;
    std::string text;
    EXPECT_EQ(readLayerFile(folder.path() / "none.txt", text), LayerFileState::Missing);
    folder.write("bad.txt", "\x85");
    EXPECT_EQ(readLayerFile(folder.path() / "bad.txt", text), LayerFileState::Damaged);
    // The folder exists but cannot be read as a file, which is told apart from both missing and
    // damaged.
    EXPECT_EQ(readLayerFile(folder.path(), text), LayerFileState::Unreadable);
}

TEST(LevelFile, FailedSaveIsReportedAndKeepsThePreviousFile) {
    TempFolder folder;
    EditorLevel level = levelWithTemplates();
    level.create(0, 1, 1, "000Pool");
    // A plain file used as the folder makes saving fail whatever permissions the tests run with.
    folder.write("plain-file", "x");
    EXPECT_FALSE(saveLevelFiles(level, folder.path() / "plain-file"));

    ASSERT_TRUE(saveLayerFile(level, 0, folder.path()));
    const std::string before = folder.read("MapInfoDataOne.txt");
    // A directory where the temporary file must go makes the write fail before the rename.
    std::filesystem::create_directory(folder.path() / "MapInfoDataOne.txt.tmp");
    // The level must now differ from the saved one, or a file overwritten by mistake would look
    // unchanged.
    level.create(0, 2, 2, "000Pool");
    EXPECT_FALSE(saveLayerFile(level, 0, folder.path()));
    EXPECT_EQ(folder.read("MapInfoDataOne.txt"), before);

    // Both layers at once: the one that cannot be written is named, the other is saved.
    level.create(1, 3, 3, "100Rock");
    EXPECT_EQ(saveLayerFiles(level, folder.path()), (std::array<bool, kLayerCount>{false, true}));
    EXPECT_EQ(folder.read("MapInfoDataOne.txt"), before);
    EXPECT_EQ(folder.read("MapInfoDataTwo.txt"), encodeLengthPrefixed(level.saveText(1)));
    // The failed save leaves the blocking directory alone, and the successful one leaves no
    // temporary file behind.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "MapInfoDataOne.txt.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "MapInfoDataTwo.txt.tmp"));
}

TEST(LevelFile, ValuesAreWrittenAsPlainDecimals) {
    // Small values are written from a table, others by the general conversion: both sides of
    // each edge between them.
    const SlotValues values = {-100, -99, -10, -9,   -1,      0,       9,     10,
                               99,   100, 999, 1000, INT_MIN, INT_MAX, 123456};
    EditorLevel level = levelWithTemplates();
    level.create(1, 0, 0, "104Fire");
    level.record(1, 0, 0)->datas = values;
    std::string expected = "000000104Fire!000000104@";
    for (int value : values) expected += std::to_string(value) + "#";
    expected.pop_back();
    EXPECT_EQ(level.saveText(1), expected);

    // Reading the same text back covers the other direction, including INT_MIN, whose magnitude
    // does not fit in an int.
    EditorLevel loaded = levelWithTemplates();
    loaded.loadText(1, expected);
    EXPECT_EQ(loaded.record(1, 0, 0)->datas, values);
}

}  // namespace
}  // namespace hh::editor
