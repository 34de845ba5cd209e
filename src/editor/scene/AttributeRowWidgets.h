#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/Ref.h"

namespace hh {
class Button;
class GameObject;
class InputField;
class Toggle;
class UiText;
}  // namespace hh

namespace hh::editor {

struct AttributeRow;

// The interface of one attribute panel row: the row label and its five controls, children in
// the order "Field", "Toggle", "Rotate", "Scale", "Dropdown" (whose children are the choice
// buttons). It shows a row's state and reports what the player does with the controls.
class AttributeRowWidgets {
  public:
    static constexpr int kMaxOptions = 4;

    struct Actions {
        std::function<void(std::string)> fieldChanged;
        std::function<void(bool)> toggled;
        std::function<void()> rotatePressed;
        std::function<void(std::string)> scaleEdited;
        std::function<void(int)> optionChosen;
    };

    // Finds the controls under `rowLabel`; missing ones are left out.
    explicit AttributeRowWidgets(GameObject& rowLabel);

    void bind(Actions actions);
    void show(const AttributeRow& row);

  private:
    Ref<GameObject> row_;
    Ref<UiText> label_;
    Ref<InputField> field_;
    Ref<Toggle> toggle_;
    Ref<Button> rotate_;
    Ref<InputField> scale_;
    Ref<GameObject> dropdown_;
    std::array<Ref<Button>, kMaxOptions> options_;
};

}  // namespace hh::editor
