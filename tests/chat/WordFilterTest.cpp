// The sensitive-word filter and the text rules of chat lines.
#include <gtest/gtest.h>

#include "chat/FilterHelp.h"
#include "chat/WordMasking.h"
#include "platform/content/TextAssets.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatText.h"

namespace hh {
namespace {

// Phrases drawn in turn, so a case can spell out what it expects.
struct Turns {
    // The next number to draw. Each table case makes a new Turns, so its first phrase is P0.
    int next = 0;
    // The returned function points back at this object, which must outlive it.
    std::function<int()> fn() {
        return [this] { return next++ % 7; };
    }
};

const std::string P0 = "(爱你哦)", P1 = "(么么哒)", P2 = "(嘿嘿嘿)", P3 = "(亲一个)";

struct MaskCase {
    const char* what;
    std::vector<std::string> words;
    std::string text;
    std::string expected;
};

// A found word draws one phrase for each UTF-16 unit and reuses them at every occurrence. In the
// case with 坏 and 爱你, 坏 first becomes P0, (爱你哦); the second word is then found inside that phrase
// and its two characters become P1 and P2, between the "(" and "哦)" left over.
TEST(WordMasking, Table) {
    const std::vector<MaskCase> cases = {
        {"no listed word", {"坏蛋"}, "你好", "你好"},
        {"a three-character word is three phrases, the same at every occurrence",
         {"大坏蛋"},
         "大坏蛋和大坏蛋",
         P0 + P1 + P2 + "和" + P0 + P1 + P2},
        {"an empty entry never masks", {"", "坏"}, "好坏", "好" + P0},
        {"occurrences of one word are taken left to right without overlap",
         {"aa"},
         "aaa",
         P0 + P1 + "a"},
        {"an earlier word takes the overlap", {"ab", "bc"}, "abc", P0 + P1 + "c"},
        {"in the other order the other word does", {"bc", "ab"}, "abc", "a" + P0 + P1},
        {"later words are tested against the masked text",
         {"坏", "爱你"},
         "坏",
         "(" + P1 + P2 + "哦)"},
        {"full-width letters count one each", {"ＡＢ"}, "xＡＢx", "x" + P0 + P1 + "x"},
        {"a character outside the basic plane counts two", {"😀"}, "😀", P0 + P1},
        {"matching is exact (case kept)", {"abc"}, "ABC", "ABC"},
    };
    for (const auto& c : cases) {
        Turns turns;
        EXPECT_EQ(maskWords(c.text, c.words, turns.fn()), c.expected) << c.what;
    }
}

TEST(WordMasking, SplitKeepsEmptyEntriesAndDropsTheFileLineBreak) {
    using V = std::vector<std::string>;
    // A separator at the end yields a last, empty entry.
    EXPECT_EQ(splitWordList("a|b|"), (V{"a", "b", ""}));
    EXPECT_EQ(splitWordList("a||b\n"), (V{"a", "", "b"}));
    EXPECT_EQ(splitWordList(""), (V{""}));
    // The order of the list decides, not that of the text: 蛋 stands first in the text, but 坏 is
    // listed earlier.
    EXPECT_EQ(firstListedWord({"", "坏", "蛋"}, "蛋坏"), "坏");
    // An empty entry would be found in any text, so it has to be skipped.
    EXPECT_FALSE(firstListedWord({"", "x"}, "abc"));
}

TEST(ChatText, CutsCountUtf16UnitsAndNeverSplitACharacter) {
    struct Case {
        std::string in;
        size_t units;
        std::string out;
    };
    std::string thirty(30, 'a');
    std::string chinese31;
    for (int i = 0; i < 31; ++i) chinese31 += "字";
    // 字 is one unit but three bytes, so 30 units are 90 bytes. 😀 is two units: after 29 letters it
    // would make 31 and is left out whole, after 28 it makes exactly 30 and stays.
    const std::vector<Case> cases = {
        {thirty + "b", 30, thirty},
        {thirty, 30, thirty},
        {chinese31, 30, chinese31.substr(0, 90)},
        {std::string(29, 'a') + "😀", 30, std::string(29, 'a')},
        {std::string(28, 'a') + "😀x", 30, std::string(28, 'a') + "😀"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::cutToUtf16Units(c.in, c.units), c.out) << c.in;
    // 1 + 1 + 2 units.
    EXPECT_EQ(net::utf16Units("a字😀"), 4u);
}

TEST(ChatText, EscapingLeavesNoMarkupAndUtf8IsChecked) {
    // Only "<" is replaced, which is enough to keep a tag from opening; the tab goes and the line
    // break stays.
    EXPECT_EQ(net::escapeMarkup("<color=#FF0000>x</color>\t\n"), "＜color=#FF0000>x＜/color>\n");
    EXPECT_TRUE(net::isValidUtf8("你好 😀"));
    // In order: an overlong form, a surrogate, a cut three-byte character, a value above U+10FFFF
    // and a lone continuation byte.
    for (std::string bad : {"\xC0\x80", "\xED\xA0\x80", "\xE4\xBD", "\xF5\x80\x80\x80", "\x80"})
        EXPECT_FALSE(net::isValidUtf8(bad)) << net::escapeMarkup(bad);
}

TEST(FilterHelp, MasksWithTheContentListAndOutlivesScenes) {
    World world(WorldOptions::temporary());
    world.service<TextAssets>().set("minganci", "坏蛋|\n");
    FilterHelp& filter = FilterHelp::Instance(world);
    auto masked = filter.Compare("你是坏蛋");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->find("坏蛋"), std::string::npos);
    // Which phrase was drawn is not known here, so only the kept text and the opening bracket are
    // checked.
    EXPECT_EQ(masked->rfind("你是(", 0), 0u);
    EXPECT_TRUE(world.log().contains("找到敏感词:坏蛋"));
    EXPECT_EQ(filter.ifhasminganci("坏蛋房间"), "坏蛋");
    world.destroyAllObjects(true);  // a scene change
    EXPECT_EQ(&FilterHelp::Instance(world), &filter);
    EXPECT_EQ(filter.SentiWords, (std::vector<std::string>{"坏蛋", ""}));
}

TEST(FilterHelp, WithoutAWordListNothingIsSent) {
    World world(WorldOptions::temporary());
    // No result, as opposed to unchanged text: without a list the caller gets nothing it could
    // send.
    EXPECT_FALSE(FilterHelp::Instance(world).Compare("任何话"));
    EXPECT_FALSE(FilterHelp::Instance(world).ifhasminganci("任何话"));
}

}  // namespace
}  // namespace hh
