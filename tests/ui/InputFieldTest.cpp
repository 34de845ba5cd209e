/*
 * Checks text entry from a touch to the finished edit, counting in characters and not in bytes.
 * The fixture builds the field from JSON with its text and placeholder as children, and the tests
 * either send keys through the input and run a frame, or call the field directly. Typed text goes
 * to the field only while it has the focus, which Enter or a touch elsewhere ends.
 */
#include "UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"

namespace hh::test {
namespace {

class InputFieldTest : public UiFixture {
  protected:
    // Built and wired as content builds it.
    InputFieldTest() {
        auto node = nlohmann::json::parse(R"({"name": "Textname", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 90]}, {"type": "Image"},
            {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder"}],
          "children": [{"name": "Placeholder", "components": [{"type": "Text", "text": "输入昵称"}]},
                       {"name": "Text", "components": [{"type": "Text"}]}]})");
        // No position is given, so the 600 × 90 field sits in the middle of the canvas, where the
        // first test taps it at (960, 540).
        GameObject* o = buildObject(world, node, &canvas->transform());
        field = o->getComponent<InputField>();
        text = o->transform().find("Text")->gameObject().getComponent<UiText>();
        placeholder = &o->transform().find("Placeholder")->gameObject();
    }
    UiText* text = nullptr;
    GameObject* placeholder = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, TypingChineseBackspaceAndEnter) {
    std::vector<std::string> changes, ends;
    field->onValueChanged.addListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.addListener([&](const std::string& t) { ends.push_back(t); });
    tap({960, 540});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(input.textInputWanted());
    EXPECT_TRUE(placeholder->activeSelf());
    // Two pieces of text before one frame: both must be kept, and in order.
    input.textInput("小熊");
    input.textInput("猫");
    frame();
    EXPECT_EQ(field->text(), "小熊猫");
    EXPECT_EQ(text->text(), "小熊猫");
    EXPECT_FALSE(placeholder->activeSelf());
    // Each of these characters takes three bytes in UTF-8, so removing a single byte would leave a
    // broken string.
    input.editKey(Key::Backspace);  // one character, not one byte
    frame();
    EXPECT_EQ(field->text(), "小熊");
    input.textInput("\x01\t!");  // control characters never enter
    // Queued behind the text in the same frame, so the "!" must be taken in before the edit ends.
    input.editKey(Key::Enter);
    frame();
    EXPECT_EQ(field->text(), "小熊!");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input.textInputWanted());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], "小熊!");
    EXPECT_EQ(changes.back(), "小熊!");
    input.textInput("不该进来");  // not focused: ignored
    frame();
    EXPECT_EQ(field->text(), "小熊!");
}

TEST_F(InputFieldTest, LimitsAndIntegerContentAndTouchElsewhereEndsTheEdit) {
    field->setCharacterLimit(4);
    field->activate();
    // Five characters against a limit of four: the fifth is cut off, though the text is far longer
    // than four bytes.
    field->type("森林运动会");
    EXPECT_EQ(field->text(), "森林运动");
    field->setText("");
    // Zero means no limit, not room for zero characters, or nothing could be typed below.
    field->setCharacterLimit(0);
    field->setContentType(InputField::ContentType::IntegerNumber);
    // The leading minus and the digits stay. The "a" is dropped, and so is the last minus, since
    // it is not at the start.
    field->type("-12a3-");
    EXPECT_EQ(field->text(), "-123");
    int ended = 0;
    field->onEndEdit.addListener([&](const std::string&) { ++ended; });
    // The field covers x 660 to 1260 and y 495 to 585.
    tap({100, 100});  // outside the field
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, 1);
}

TEST(Utf8, LengthAndPopBack) {
    std::string s = "a你b好";
    // Eight bytes (1 + 3 + 1 + 3) but four characters.
    EXPECT_EQ(utf8Length(s), 4u);
    utf8PopBack(s);
    EXPECT_EQ(s, "a你b");
    utf8PopBack(s);
    utf8PopBack(s);
    EXPECT_EQ(s, "a");
}

}  // namespace
}  // namespace hh::test
