/*
 * Covers the area around a target with copies of a source sprite. On each frame step a fixed set
 * of tile objects is moved to whole multiples of the sprite's size near the target, and those that
 * leave the grid are hidden.
 */
#include "GridBackdrop.h"

#include <cmath>

#include "editor/model/EditorGrid.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

void GridBackdrop::visitFields(FieldVisitor& v) {
    v.field("source", source);
    v.field("target", target);
    v.field("columns", columns);
    v.field("rows", rows);
    v.field("sortingOrder", sortingOrder);
}

void GridBackdrop::frameStep() {
    if (!source || !target) return;
    auto sprite = source->sprite();
    if (!sprite) return;
    const Vec2 size = sprite->sizeInUnits();
    if (size.x <= 0 || size.y <= 0) return;
    // Made once, when a usable sprite first appears; later changes to columns or rows do not
    // change the number of tiles.
    if (tiles_.empty()) {
        for (int i = 0; i < columns * rows; ++i) {
            GameObject& tile = world().createObject("Tile", &transform());
            auto& shown = tile.addComponent<SpriteRenderer>();
            shown.setSortingOrder(sortingOrder);
            tiles_.push_back(&shown);
        }
    }
    const float extent = kGridSize * kCellSize;
    const Vec2 centre = target->transform().position().xy();
    // Rounding down to whole tiles keeps them from sliding with the target: at size 1, 16 columns
    // and centre 20.3, floor(12.3) puts the first tile at 12.
    const float firstX = std::floor(centre.x / size.x - columns / 2.0f) * size.x;
    const float firstY = std::floor(centre.y / size.y - rows / 2.0f) * size.y;
    const bool newSprite = sprite != shown_;
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i) {
        SpriteRenderer* tile = tiles_[i].get();
        if (!tile) continue;
        const float x = firstX + static_cast<float>(i % columns) * size.x;
        const float y = firstY + static_cast<float>(i / columns) * size.y;
        // A tile must fit whole; the 0.001 absorbs float rounding at the far border.
        const bool inGrid =
            x >= 0 && y >= 0 && x + size.x <= extent + 0.001f && y + size.y <= extent + 0.001f;
        tile->gameObject().setActive(inGrid);
        if (!inGrid) continue;
        if (newSprite || !tile->sprite()) tile->setSprite(sprite);
        tile->transform().setPosition(Vec3{x + size.x / 2, y + size.y / 2, 1});
    }
    shown_ = sprite;
}

}  // namespace hh::editor
