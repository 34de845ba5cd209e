#pragma once

#include <string>
#include <vector>

#include "editor/model/EditorKinds.h"

namespace hh::editor {

// One row of the attribute panel as plain data: what it shows and the state of its controls.
// The panel works on this alone; the row's widgets mirror it.
struct AttributeRow {
    std::string label;
    bool shown = false;
    SlotControl control = SlotControl::Field;
    std::string fieldText;
    bool toggleOn = false;
    std::string scaleText;
    int dropdownValue = 0;
    std::vector<std::string> dropdownOptions;
    bool fieldInteractable = true;
    bool dropdownInteractable = true;
    // The toggle of a move set that enables other rows: the set's first row for auto move,
    // its fifth for auto rotate; -1 for toggles without a callback.
    int toggleIndex = -1;
    bool toggleIsMove = false;
};

}  // namespace hh::editor
