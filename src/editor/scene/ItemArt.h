#pragma once

#include <string>
#include <vector>

#include "WallPieces.h"
#include "platform/core/Math.h"

namespace hh {
class GameObject;
}

namespace hh::editor {

// One sprite of an item as its template shows it, with the pose of the object that carries it
// (the item's root, or a decoration child relative to the root).
struct ItemPartArt {
    std::string sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    std::string material;
    Vec3 localPosition{};
    float localEulerZ = 0;
    Vec3 localScale{1, 1, 1};
};

// What an item made from a template looks like, read once from an instance of the template: its
// own sprite and pose, and for a tiling wall its sprite sets and decoration children.
struct ItemArt {
    ItemPartArt body;
    bool tiling = false;  // a SpriteSwitch with at least two sets
    TileSets tiles;
    std::vector<ItemPartArt> decorations;  // by child index
};

ItemArt readItemArt(GameObject& prototype);

}  // namespace hh::editor
