#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "GridItems.h"
#include "platform/core/Math.h"

namespace hh {
class GameObject;
class Transform;
class World;
}  // namespace hh

namespace hh::editor {

class Drawing;
class EditorLevel;

// What the builder learns about the items beyond the level's model.
struct PlayItems {
    // The pose of the item in a cell; none keeps the play part as built (unturned, scale 1).
    std::function<std::optional<ItemPose>(int layer, int x, int y)> poseOf;
    // When set, makes what shows the item: under `parent` at local position `at`, so a moving
    // item's look moves with it. Unset, the items are shown by whoever placed them (the editor).
    std::function<void(int layer, int x, int y, std::string_view name, Transform& parent, Vec3 at)>
        look;
};

// Turns the items being edited into the objects a level is played with, under one new root
// object ("PlayLevel") that the editor removes again when play ends:
//   zones      triggers on the zone layer tagged as the game's zone reactions expect
//              ("Dizz", "Frequency", "Gravity", "NoJump"/"InfiniteJump", "Feng", "Health",
//              "Respawn", "Arrived" with "OutGame" above it); the no-hook zone an untagged
//              trigger the aim ray sees
//   walls      solid boxes on the ground layer, one per run of the same template on a row
//              (the grabbable wall tagged "Gou"; the pass-through wall has none)
//   hazards    fire and electric flower as triggers on the effect layer ("Fire", "Elec"),
//              snowflake "Ice", bouncy mushroom "Mushroom", cactus a solid tagged "Dead"
//   start      the object "StartPoint" at the start point's cell
//   moving     an item whose move set moves or turns it goes under its own looping object
//              "EdMove_<layer><xxx><yyy>" (a moving grabbable wall is a "MoveOBJ" part); the
//              mechanism carrier is a solid `count` cells wide
// plus a "Dead" strip below the grid. Items keep their rotation and scale. Null when the level
// has no start point.
GameObject* buildPlayLevel(World& world, const EditorLevel& level, const PlayItems& items);
// The editor's test play: poses from the editor's grid, whose items show themselves.
GameObject* buildPlayLevel(Drawing& drawing);

}  // namespace hh::editor
