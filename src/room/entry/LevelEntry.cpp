/*
 * Readies physics and time for a loaded level and creates the local player's characters in it.
 * Both functions read the level's UIManager: without one, enterLevel keeps the current time
 * settings but still sets the collision matrix, while spawnLocalPair creates nothing.
 */
#include "LevelEntry.h"

#include "CollisionMatrix.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/PhysicsWorld.h"
#include "room/board/UIManager.h"

namespace hh {

void enterLevel(World& world) {
    if (UIManager* board = UIManager::Instance(world)) {
        world.time().setFixedDeltaTime(board->FixedDeltaTime);
        world.time().setTimeScale(board->TimeScale);
    }
    applyGameCollisionMatrix(PhysicsWorld::of(world));
}

GameObject* spawnLocalPair(World& world, int lookIndex, Vec2 offset) {
    UIManager* board = UIManager::Instance(world);
    if (!board || board->character.empty()) {
        world.log().warning("关卡没有角色模板");
        return nullptr;
    }
    // A look outside the list, say 5 of 3 templates or -1, falls back to the first; an empty list
    // was refused above.
    if (lookIndex < 0 || lookIndex >= static_cast<int>(board->character.size())) lookIndex = 0;
    Vec3 at = board->StartPoint ? board->StartPoint->transform().position() : Vec3{};
    at += Vec3(offset, 0);
    return world.service<RealtimeService>().instantiate(board->character[lookIndex],
                                                        {at.x, at.y, at.z}, 0);
}

}  // namespace hh
