#pragma once

#include <optional>
#include <string_view>

#include "editor/model/EditorGrid.h"
#include "platform/core/Math.h"

namespace hh {
class Transform;
class World;
}  // namespace hh

namespace hh::editor {

// How an item with a move set moves in play: back and forth along `travel` taking
// `travelSeconds` each way, and turning at `degreesPerSecond` (positive: counter-clockwise).
struct Motion {
    Vec2 travel;
    float travelSeconds = 0;
    float degreesPerSecond = 0;
};

// From the record's move set (toggles: 0 = on); none when the kind has no move set or the item
// neither moves nor turns.
std::optional<Motion> motionOf(std::string_view kind, const SlotValues& slots);

// The moving object "EdMove_<layer><xxx><yyy>" at the item's cell: a kinematic looping object
// carrying a turning child; the item's play part goes under the returned child.
Transform& makeMovingWrapper(World& world, Transform& parent, int layer, int x, int y,
                             const Motion& motion);

}  // namespace hh::editor
