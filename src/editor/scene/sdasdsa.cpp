/*
 * Builds one sprite at start by repeating the source renderer's sprite across a 192 x 192 texture,
 * then hands it to a second renderer. Both references must be set, and when no merged sprite can
 * be made the target keeps what it had.
 */
#include "sdasdsa.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

constexpr int kMergedSize = 192;

}  // namespace

void sdasdsa::visitFields(FieldVisitor& v) {
    v.field("texs", texs);
    v.field("ssss", ssss);
    v.field("width", width);
    v.field("height", height);
}

void sdasdsa::start() {
    if (!texs || !ssss) return;
    if (auto merged = MergeTex(*texs)) ssss->setSprite(merged);
}

std::shared_ptr<Sprite> sdasdsa::MergeTex(SpriteRenderer& source) const {
    std::shared_ptr<Sprite> tile = source.sprite();
    if (!tile || !tile->texture || width <= 0 || height <= 0) return nullptr;
    const Texture2D& from = *tile->texture;
    auto merged = std::make_shared<Texture2D>(kMergedSize, kMergedSize);
    // Source pixels are read inside the sprite's rect; a rect smaller than width x height
    // repeats its last row and column.
    const int left = static_cast<int>(tile->rect.x);
    const int bottom = static_cast<int>(tile->rect.y);
    // Last column that may be read, counted from the rect's left edge. With width 64 and a rect 50
    // wide maxX is 49, so x = 60 reads column 49 and x = 64 starts again at column 0.
    const int maxX = std::max(0, std::min(width, static_cast<int>(tile->rect.width)) - 1);
    const int maxY = std::max(0, std::min(height, static_cast<int>(tile->rect.height)) - 1);
    for (int y = 0; y < kMergedSize; ++y) {
        for (int x = 0; x < kMergedSize; ++x) {
            int sx = std::clamp(left + std::min(x % width, maxX), 0, from.width() - 1);
            int sy = std::clamp(bottom + std::min(y % height, maxY), 0, from.height() - 1);
            merged->setPixel(x, y, from.getPixel(sx, sy));
        }
    }
    merged->apply();
    return Sprite::whole(merged);
}

}  // namespace hh::editor
