#pragma once

#include <string>

#include "Selectable.h"
#include "Signal.h"

namespace hh {

class UiText;

// A one-line text entry: focused by a touch, it takes typed text (the IME's included, so
// Chinese works), Backspace removes one character, Enter or a touch elsewhere ends the edit.
// `textComponent` shows the text while it is not empty, `placeholder` while it is.
class InputField : public Selectable {
    HH_COMPONENT(InputField)
  public:
    // A password shows one dot per character typed.
    enum class ContentType { Standard, IntegerNumber, Password };

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string_view t);  // notifies a change, as typing does
    void setTextWithoutNotify(std::string_view t);
    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType c) { contentType_ = c; }
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }

    bool isFocused() const { return focused_; }
    UiText* textComponent() const { return textComponent_.get(); }
    void activate();    // gives it the focus, as a touch does
    void deactivate();  // ends the edit (end-edit fires)

    // Called by the event system while focused.
    void type(std::string_view utf8);
    void backspace();

    void click(int fingerId) override;
    void awake() override { refreshDisplay(); }
    void onDisable() override;
    void visitFields(FieldVisitor& v) override;

  private:
    std::string accept(std::string_view utf8) const;
    void refreshDisplay();

    std::string text_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;  // 0: no limit (in characters, not bytes)
    bool focused_ = false;
    Ref<UiText> textComponent_;
    Ref<GameObject> placeholder_;
};

// UTF-8 helpers shared by text entry.
size_t utf8Length(std::string_view s);
void utf8PopBack(std::string& s);

}  // namespace hh
