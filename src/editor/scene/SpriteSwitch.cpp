#include "SpriteSwitch.h"

#include <algorithm>
#include <array>

#include "Drawing.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

constexpr float kCell = 0.64f;

}  // namespace

void SpriteSwitch::visitFields(FieldVisitor& v) {
    v.field("phyMask", phyMask);
    // Content gives the sets as "sprites.0" and "sprites.1".
    for (int set = 0; set < 2; ++set) {
        std::vector<std::string> names =
            set < static_cast<int>(sprites.size()) ? sprites[set] : std::vector<std::string>{};
        v.field("sprites." + std::to_string(set), names);
        if (!names.empty() || set < static_cast<int>(sprites.size())) {
            if (static_cast<int>(sprites.size()) <= set) sprites.resize(set + 1);
            sprites[set] = std::move(names);
        }
    }
    v.field("decorateSprites", decorateSprites);
    v.field("time", time);
}

SpriteRenderer* SpriteSwitch::renderer() {
    if (!mySprite) mySprite = gameObject().getComponent<SpriteRenderer>();
    return mySprite.get();
}

void SpriteSwitch::start() {
    if (sprites.size() >= 2) Change(false);
}

void SpriteSwitch::frameStep() {
    if (time <= 0) return;
    time -= world().time().deltaTime();
    if (sprites.size() >= 2) Change(true);
}

void SpriteSwitch::onDestroy() {
    // The neighbours re-check once this wall is gone.
    if (sprites.size() >= 2) Change(false);
}

bool SpriteSwitch::Change(bool isCorrelation) {
    neighborHorizontalList.clear();
    neighborVerticalList.clear();
    struct Direction {
        Vec2 step;
        bool vertical;
        int piece;
    };
    // Above, below, right, left: the piece index ends as the last neighbour found.
    const std::array<Direction, 4> directions = {{{{0, 1}, true, kLastPiece},
                                                  {{0, -1}, true, kFirstPiece},
                                                  {{1, 0}, false, kLastPiece},
                                                  {{-1, 0}, false, kFirstPiece}}};
    // Placed by an editor that is gone (the World is closing): nothing left to tile.
    if (onGrid_ && !grid_) return false;
    int piece = 0;
    for (const Direction& d : directions) {
        GameObject* other = neighbourTowards(d.step);
        if (!other) continue;
        (d.vertical ? neighborVerticalList : neighborHorizontalList).push_back(other);
        piece = d.piece;
        if (!isCorrelation)
            if (auto* neighbour = other->getComponent<SpriteSwitch>())
                neighbour->time = kCheckSeconds;
    }
    if (gameObject().isBeingDestroyed()) return true;
    int id = 0;
    const std::vector<Ref<GameObject>>* list = &neighborHorizontalList;
    if (neighborHorizontalList.empty() && !neighborVerticalList.empty()) {
        id = 1;
        list = &neighborVerticalList;
    }
    const int index = list->empty() ? 0 : list->size() >= 2 ? -1 : piece;
    _SpriteSwitch(id, index);
    return !neighborHorizontalList.empty() || !neighborVerticalList.empty();
}

void SpriteSwitch::placeOnGrid(Drawing& grid, int layer, int x, int y) {
    grid_ = &grid;
    onGrid_ = true;
    gridLayer_ = layer;
    gridX_ = x;
    gridY_ = y;
}

GameObject* SpriteSwitch::neighbourTowards(Vec2 step) {
    auto sameWall = [this](GameObject& other) {
        return &other != &gameObject() && !other.isBeingDestroyed() && !other.isDestroyQueued() &&
               other.name() == gameObject().name();
    };
    if (onGrid_) {
        GameObject* other = grid_->itemAt(gridLayer_, gridX_ + static_cast<int>(step.x),
                                          gridY_ + static_cast<int>(step.y));
        return other && sameWall(*other) ? other : nullptr;
    }
    const Vec2 centre = transform().position().xy();
    // A zone on the other layer may share the cell, so every hit is looked at.
    for (const RaycastHit2D& hit :
         PhysicsWorld::of(world()).raycastAll(centre + step * kCell, step, kRayLength, phyMask)) {
        GameObject& other = hit.collider->gameObject();
        if (sameWall(other)) return &other;
    }
    return nullptr;
}

void SpriteSwitch::hideDecoration(int index) {
    if (index < 0) return;
    if (Transform* child = transform().child(index)) child->gameObject().setActive(false);
}

void SpriteSwitch::_SpriteSwitch(int id, int index) {
    if (id < 0 || id >= static_cast<int>(sprites.size()) || sprites[id].empty()) return;
    const std::vector<std::string>& set = sprites[id];
    SpriteRenderer* shown = renderer();
    if (!shown) return;
    if (index != -1) {
        shown->setSprite(index >= static_cast<int>(set.size()) ? set.back() : set[index]);
        // Without this a piece that was a middle once would keep its end sprite when it
        // becomes a middle of the same run again.
        hideDecoration(indexTemp);
        indexTemp = -1;
        return;
    }
    if (id == indexTemp) return;
    hideDecoration(indexTemp);
    indexTemp = id;
    Random& random = world().random();
    const int size = static_cast<int>(set.size());
    // Content with fewer than four pieces has no middle range; its second piece stands in.
    shown->setSprite(set[size >= 4 ? random.range(2, size - 1) : std::min(1, size - 1)]);
    if (decorateSprites.empty() || random.range(0, 4) != 0) return;
    if (Transform* child = transform().child(id)) {
        child->gameObject().setActive(true);
        if (auto* decoration = child->gameObject().getComponent<SpriteRenderer>())
            decoration->setSprite(
                decorateSprites[random.range(0, static_cast<int>(decorateSprites.size()))]);
    }
}

}  // namespace hh::editor
