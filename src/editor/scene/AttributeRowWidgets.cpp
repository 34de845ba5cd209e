/*
 * Connects the widgets of one attribute panel row with its plain AttributeRow. The constructor
 * looks the controls up once by child position, bind passes what the player does on to the
 * caller's actions, and show copies a row's state into the widgets. The setters used for texts and
 * toggles do not notify, so showing a row is not reported back as an edit. A control that was not
 * found is skipped throughout.
 */
#include "AttributeRowWidgets.h"

#include "AttributeRow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh::editor {

namespace {

// The values are child positions under the row label, so their order must match the order of the
// children in the scene.
enum ControlChild { kField, kToggle, kRotate, kScale, kDropdown };

GameObject* childOf(GameObject& parent, int index) {
    Transform* t = parent.transform().child(index);
    return t ? &t->gameObject() : nullptr;
}

template <class T>
T* controlOf(GameObject& parent, int index) {
    GameObject* child = childOf(parent, index);
    return child ? child->getComponent<T>() : nullptr;
}

// Sets the active state only when it differs, so a row shown again unchanged causes no activation.
void showControl(GameObject* control, bool shown) {
    if (control && control->activeSelf() != shown) control->setActive(shown);
}

void showText(InputField* field, const std::string& text) {
    // Typing in progress wins over the stored value.
    if (field && !field->isFocused() && field->text() != text) field->setTextWithoutNotify(text);
}

const Color kChosen = Color::fromBytes(255, 214, 90);

}  // namespace

AttributeRowWidgets::AttributeRowWidgets(GameObject& rowLabel)
    : row_(&rowLabel),
      label_(rowLabel.getComponent<UiText>()),
      field_(controlOf<InputField>(rowLabel, kField)),
      toggle_(controlOf<Toggle>(rowLabel, kToggle)),
      rotate_(controlOf<Button>(rowLabel, kRotate)),
      scale_(controlOf<InputField>(rowLabel, kScale)),
      dropdown_(childOf(rowLabel, kDropdown)) {
    // Without a dropdown the option references stay empty, and bind and show pass over them.
    if (!dropdown_) return;
    for (int k = 0; k < kMaxOptions; ++k) options_[k] = controlOf<Button>(*dropdown_, k);
}

// Each action is copied into its listener. An action whose control exists must be set, since
// calling an empty std::function throws. Call this once per row: a second call adds a second set
// of listeners.
void AttributeRowWidgets::bind(Actions actions) {
    if (InputField* f = field_.get())
        f->onValueChanged.addListener(
            [act = actions.fieldChanged](const std::string& t) { act(t); });
    if (Toggle* t = toggle_.get())
        t->onValueChanged.addListener([act = actions.toggled](bool on) { act(on); });
    if (Button* b = rotate_.get()) b->onClick.addListener([act = actions.rotatePressed] { act(); });
    if (InputField* f = scale_.get())
        f->onEndEdit.addListener([act = actions.scaleEdited](const std::string& t) { act(t); });
    for (int k = 0; k < kMaxOptions; ++k)
        if (Button* b = options_[k].get())
            b->onClick.addListener([act = actions.optionChosen, k] { act(k); });
}

void AttributeRowWidgets::show(const AttributeRow& row) {
    GameObject* self = row_.get();
    if (!self) return;
    showControl(self, row.shown);
    if (UiText* label = label_.get()) label->setText(row.label);
    // True for at most one control, and for none while the row is hidden.
    auto shows = [&](SlotControl c) { return row.shown && row.control == c; };

    if (InputField* f = field_.get()) {
        showControl(&f->gameObject(), shows(SlotControl::Field));
        showText(f, row.fieldText);
        f->setInteractable(row.fieldInteractable);
    }
    if (Toggle* t = toggle_.get()) {
        showControl(&t->gameObject(), shows(SlotControl::Toggle));
        t->setIsOnWithoutNotify(row.toggleOn);
    }
    if (Button* b = rotate_.get()) showControl(&b->gameObject(), shows(SlotControl::Rotate));
    if (InputField* f = scale_.get()) {
        showControl(&f->gameObject(), shows(SlotControl::Scale));
        showText(f, row.scaleText);
    }
    showControl(dropdown_.get(), shows(SlotControl::Dropdown));
    // The buttons' own state follows the options alone; hiding the dropdown above hides them with
    // it. With two options, buttons 0 and 1 are shown and 2 and 3 hidden. Options past kMaxOptions
    // have no button.
    for (int k = 0; k < kMaxOptions; ++k) {
        Button* b = options_[k].get();
        if (!b) continue;
        const bool offered = k < static_cast<int>(row.dropdownOptions.size());
        showControl(&b->gameObject(), offered);
        if (!offered) continue;
        b->setInteractable(row.dropdownInteractable);
        if (auto* img = b->gameObject().getComponent<UiImage>())
            img->setColor(k == row.dropdownValue ? kChosen : Color::white());
        if (auto* text = b->gameObject().getComponentInChildren<UiText>())
            text->setText(row.dropdownOptions[k]);
    }
}

}  // namespace hh::editor
