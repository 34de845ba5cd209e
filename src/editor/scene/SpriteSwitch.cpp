/*
 * Picks the sprite of a wall piece from the same-named walls around it. Change() casts a short ray
 * into the four neighbouring cells, hands the four answers to choosePiece and lets _SpriteSwitch()
 * apply the result. A wall that starts or is destroyed also refills the neighbours' `time`, and
 * frameStep() keeps re-checking while that time lasts. Walls marked by placeOnGrid() skip all of
 * this.
 */
#include "SpriteSwitch.h"

#include <algorithm>
#include <array>

#include "WallPieces.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

// The distance from a wall's centre to the next cell's centre, in world units.
constexpr float kCell = 0.64f;

}  // namespace

void SpriteSwitch::visitFields(FieldVisitor& v) {
    v.field("phyMask", phyMask);
    // Content gives the sets as "sprites.0" and "sprites.1".
    for (int set = 0; set < 2; ++set) {
        // A copy goes through the visitor, so an absent set can be offered as an empty list
        // without growing `sprites`.
        std::vector<std::string> names =
            set < static_cast<int>(sprites.size()) ? sprites[set] : std::vector<std::string>{};
        v.field("sprites." + std::to_string(set), names);
        // The outer list grows only when names arrived. If just "sprites.1" is given, it is
        // resized to 2 and set 0 stays empty.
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
    // Both sets must exist, since the chosen piece may come from either.
    if (sprites.size() >= 2 && !onGrid_) Change(false);
}

void SpriteSwitch::frameStep() {
    // With the default 0.1 a wall re-checks for about a tenth of a second, then rests until a
    // neighbour's Change(false) refills `time`.
    if (time <= 0 || onGrid_) return;
    time -= world().time().deltaTime();
    if (sprites.size() >= 2) Change(true);
}

void SpriteSwitch::onDestroy() {
    // The neighbours re-check once this wall is gone.
    if (sprites.size() >= 2 && !onGrid_) Change(false);
}

bool SpriteSwitch::Change(bool isCorrelation) {
    neighborHorizontalList.clear();
    neighborVerticalList.clear();
    if (onGrid_) return false;
    struct Direction {
        Vec2 step;
        bool vertical;
    };
    const std::array<Direction, 4> directions = {
        {{{0, 1}, true}, {{0, -1}, true}, {{1, 0}, false}, {{-1, 0}, false}}};
    // Filled in the order of `directions`: up, down, right, left. choosePiece below takes its
    // arguments in that same order.
    std::array<bool, 4> found{};
    for (size_t d = 0; d < directions.size(); ++d) {
        GameObject* other = neighbourTowards(directions[d].step);
        if (!other) continue;
        found[d] = true;
        (directions[d].vertical ? neighborVerticalList : neighborHorizontalList).push_back(other);
        // Only a placed or removed wall wakes its neighbours. If the timed re-check did so too,
        // two adjacent walls would keep refilling each other's time and never rest.
        if (!isCorrelation)
            if (auto* neighbour = other->getComponent<SpriteSwitch>())
                neighbour->time = kCheckSeconds;
    }
    // A wall on its way out has woken its neighbours by now and needs no new sprite.
    if (gameObject().isBeingDestroyed()) return true;
    const PieceChoice choice = choosePiece(found[0], found[1], found[2], found[3]);
    _SpriteSwitch(choice.set, choice.index);
    return !neighborHorizontalList.empty() || !neighborVerticalList.empty();
}

GameObject* SpriteSwitch::neighbourTowards(Vec2 step) {
    const Vec2 centre = transform().position().xy();
    // A zone on the other layer may share the cell, so every hit is looked at.
    for (const RaycastHit2D& hit :
         PhysicsWorld::of(world()).raycastAll(centre + step * kCell, step, kRayLength, phyMask)) {
        GameObject& other = hit.collider->gameObject();
        // The ray can hit this wall itself, and walls about to vanish may still have colliders.
        // Counting those would leave neighbours showing a joined piece beside an empty cell.
        if (&other != &gameObject() && !other.isBeingDestroyed() && !other.isDestroyQueued() &&
            other.name() == gameObject().name())
            return &other;
    }
    return nullptr;
}

void SpriteSwitch::_SpriteSwitch(int id, int index) {
    SpriteRenderer* shown = renderer();
    if (!shown) return;
    auto decorationChild = [this](int i) -> GameObject* {
        Transform* child = i >= 0 ? transform().child(i) : nullptr;
        return child ? &child->gameObject() : nullptr;
    };
    TileLook before;
    before.indexTemp = static_cast<int8_t>(indexTemp);
    if (GameObject* child = decorationChild(indexTemp))
        before.decorationShown = child->activeSelf();
    // showPiece edits only this copy, so comparing it with `before` tells which decoration child
    // to hide and which to show.
    TileLook after = before;
    const TileSets sets{sprites, decorateSprites, transform().childCount()};
    if (!showPiece(after, sets, {id, index}, world().random())) return;
    if (after.sprite >= 0) shown->setSprite(sprites[after.set][after.sprite]);
    // The old decoration is hidden when another child takes over or when the new piece has none.
    if (after.indexTemp != before.indexTemp || !after.decorationShown)
        if (GameObject* child = decorationChild(before.indexTemp)) child->setActive(false);
    indexTemp = after.indexTemp;
    // If the same decoration child stays on show, it keeps its present sprite and is not assigned
    // one again.
    if (!after.decorationShown || after.indexTemp == before.indexTemp) return;
    if (GameObject* child = decorationChild(indexTemp)) {
        child->setActive(true);
        if (auto* decoration = child->getComponent<SpriteRenderer>())
            decoration->setSprite(decorateSprites[after.decorationSprite]);
    }
}

}  // namespace hh::editor
