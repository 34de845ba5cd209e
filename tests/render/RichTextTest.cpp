/*
 * Checks how colour tags split text into runs with an optional colour, how stripRichText removes
 * valid tags, and which hex strings parseHtmlColor accepts.
 */
#include <gtest/gtest.h>

#include "platform/render/RichText.h"

namespace hh {
namespace {

TEST(RichText, ColourTagsSplitRunsAndNest) {
    auto runs = parseRichText("最佳<color=#EEAD0E>12秒</color>!");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"最佳", {}}));
    EXPECT_EQ(runs[1].text, "12秒");
    ASSERT_TRUE(runs[1].color);
    EXPECT_TRUE(*runs[1].color == Color::fromBytes(0xEE, 0xAD, 0x0E));
    EXPECT_EQ(runs[2].text, "!");

    // Eight digits carry alpha, here 0x80 = 128. After the inner tag closes, c returns to the
    // outer red.
    auto nested = parseRichText("<color=#FF0000>a<color=#00FF0080>b</color>c</color>");
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_NEAR(nested[1].color->a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(*nested[2].color == Color(1, 0, 0, 1));
}

TEST(RichText, MalformedTagsStayLiteral) {
    for (const char* s :
         {"a < b", "<color=red>x</color>", "<color=#12>y", "x</color>", "<color=#GGGGGG>"})
        EXPECT_EQ(stripRichText(s), s) << s;
    EXPECT_EQ(stripRichText("<color=#123456>x"), "x");  // unclosed colour runs to the end
}

TEST(RichText, HtmlColours) {
    EXPECT_TRUE(*parseHtmlColor("#00FF00") == Color(0, 1, 0, 1));
    // Five digits, or a digit that is not hex, give an empty result.
    EXPECT_FALSE(parseHtmlColor("#00FF0"));
    EXPECT_FALSE(parseHtmlColor("#00FFZZ"));
}

}  // namespace
}  // namespace hh
