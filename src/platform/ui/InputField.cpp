/*
 * Keeps a field's text, its focus and what is displayed in step. Typed text passes through
 * accept(), which filters and limits it, then through setText(), which stores it, redraws and
 * notifies; backspace() joins the same path at setText(). Focus is held in two places, the field's
 * own flag and the EventSystem's reference, and activate() and deactivate() update both.
 */
#include "InputField.h"

#include "EventSystem.h"
#include "UiText.h"
#include "platform/core/World.h"

namespace hh {

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" adds 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Removes bytes from the end up to and including a lead or ASCII byte: "a€" is four bytes and
// loses three, leaving "a". Empty text stays empty.
void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

void InputField::setText(std::string_view t) {
    // Unchanged text notifies nobody, so a listener that writes the same text back does not loop.
    if (text_ == t) return;
    setTextWithoutNotify(t);
    onValueChanged.invoke(text_);
}

// Neither setter applies the character limit or the content filter; only typed text goes through
// accept().
void InputField::setTextWithoutNotify(std::string_view t) {
    text_ = std::string(t);
    refreshDisplay();
}

void InputField::activate() {
    // A hidden or non-interactable field cannot take the focus.
    if (!interactable() || !isActiveAndEnabled()) return;
    world().service<EventSystem>().focus(this);
    focused_ = true;
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before focus(nullptr), which calls deactivate() on this field again; the nested call
    // then returns at once and end-edit fires a single time.
    focused_ = false;
    world().service<EventSystem>().focus(nullptr);
    onEndEdit.invoke(text_);
}

void InputField::click(int) {
    activate();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // Hiding a field in mid-edit ends the edit, so end-edit listeners still hear of it.
    deactivate();
}

// Control characters never enter the text; an integer field takes digits and a leading minus.
std::string InputField::accept(std::string_view utf8) const {
    std::string out;
    size_t length = utf8Length(text_);
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE4 >> 4 is 14, so 3; 0xF0
        // >> 3 is 30, so 4. Anything else counts as 1, which keeps the loop advancing on malformed
        // input.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        std::string_view ch = utf8.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7f) continue;
        if (contentType_ == ContentType::IntegerNumber) {
            bool digit = c >= '0' && c <= '9';
            // The minus must be the first character of the whole text, so both the stored text and
            // what was accepted so far have to be empty.
            bool minus = c == '-' && text_.empty() && out.empty();
            if (!digit && !minus) continue;
        }
        // The stored characters count too: with a limit of 5 and 4 present, typing "abc" adds only
        // "a".
        if (characterLimit_ > 0 && length >= static_cast<size_t>(characterLimit_)) break;
        out += ch;
        ++length;
    }
    return out;
}

void InputField::type(std::string_view utf8) {
    std::string accepted = accept(utf8);
    // Input that was filtered out entirely causes no change event.
    if (accepted.empty()) return;
    setText(text_ + accepted);
}

void InputField::backspace() {
    if (text_.empty()) return;
    std::string t = text_;
    utf8PopBack(t);
    setText(t);
}

void InputField::refreshDisplay() {
    if (UiText* shown = textComponent_.get()) {
        if (contentType_ != ContentType::Password) {
            shown->setText(text_);
        } else {
            std::string dots;
            for (unsigned char c : text_)
                if ((c & 0xC0) != 0x80) dots += "•";  // one per UTF-8 character
            shown->setText(dots);
        }
    }
    if (GameObject* p = placeholder_.get()) p->setActive(text_.empty());
}

void InputField::visitFields(FieldVisitor& v) {
    visitSelectableFields(v);
    v.field("text", text_);
    std::string type = contentType_ == ContentType::IntegerNumber ? "IntegerNumber"
                       : contentType_ == ContentType::Password    ? "Password"
                                                                  : "Standard";
    v.field("contentType", type);
    // An unrecognised name falls back to Standard.
    contentType_ = type == "IntegerNumber" ? ContentType::IntegerNumber
                   : type == "Password"    ? ContentType::Password
                                           : ContentType::Standard;
    v.field("characterLimit", characterLimit_);
    v.field("textComponent", textComponent_);
    v.field("placeholder", placeholder_);
}

}  // namespace hh
