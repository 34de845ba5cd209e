/*
 * Flattens a template instance into plain data, its own sprite and pose first and then one part
 * for each direct child, so that an item can be drawn without an object of its own.
 */
#include "ItemArt.h"

#include "SpriteSwitch.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

ItemPartArt partOf(GameObject& object) {
    ItemPartArt part;
    const Transform& t = object.transform();
    part.localPosition = t.localPosition();
    // The angle as written, not normalised: the picture is drawn from the raw angle.
    part.localEulerZ = t.localRotationRaw();
    part.localScale = t.localScale();
    // Without a SpriteRenderer the part keeps its defaults: no sprite name, white, sorting order
    // 0.
    if (auto* shown = object.getComponent<SpriteRenderer>()) {
        part.sprite = shown->spriteName();
        part.color = shown->color();
        part.sortingOrder = shown->sortingOrder();
        part.material = shown->material();
    }
    return part;
}

}  // namespace

ItemArt readItemArt(GameObject& prototype) {
    ItemArt art;
    art.body = partOf(prototype);
    if (auto* tiling = prototype.getComponent<SpriteSwitch>()) {
        // With fewer than two sets the art does not count as tiling, though the sets are copied
        // either way.
        art.tiling = tiling->sprites.size() >= 2;
        art.tiles.sprites = tiling->sprites;
        art.tiles.decorateSprites = tiling->decorateSprites;
    }
    for (Transform* child : prototype.transform().children())
        art.decorations.push_back(partOf(child->gameObject()));
    art.tiles.decorationChildren = static_cast<int>(art.decorations.size());
    return art;
}

}  // namespace hh::editor
