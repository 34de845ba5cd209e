#pragma once

#include "platform/render/DrawList.h"

namespace hh {

class World;

// The interface over the world: world canvases first, then screen canvases by sorting order,
// each in hierarchy order (later siblings on top). Pressed widgets show darker, widgets that
// are not interactable faded; a scroll list clips its rows; the focused text field shows the
// IME's unfinished text and a caret.
void appendUiDrawList(World& world, DrawList& out);

}  // namespace hh
