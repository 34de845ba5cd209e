#include "guozi.h"

#include <vector>

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "room/board/UIManager.h"

namespace hh {

void guozi::visitFields(FieldVisitor& v) {
    v.field("count_Time", count_Time);
    v.field("Amount", Amount);
    v.field("hasdaoju", hasdaoju);
}

void guozi::start() {
    for (Transform* area : transform().children()) area->gameObject().setActive(false);
}

void guozi::frameStep() {
    if (!started_) {
        // The room's items option reaches the board when the level is set up for the room,
        // which is after this spawner starts.
        UIManager* board = UIManager::Instance(world());
        if (board && roomstate::inRoom(world()) && !board->roomSetUp()) return;
        started_ = true;
        if (board) hasdaoju = board->RoomHasDaoju;
        if (hasdaoju) Spawn();
        return;
    }
    if (!hasdaoju || !roomstate::inRoom(world()) || !roomstate::isMasterClient(world())) return;
    if (++count_Time < kSpawnFrames) return;
    count_Time = 0;
    Spawn();
}

void guozi::Spawn() {
    std::vector<Transform*> areas = transform().children();
    // Fruit are room-owned: without a room there is no fruit at all.
    if (areas.empty() || !roomstate::inRoom(world()) || !roomstate::isMasterClient(world())) return;
    Random& random = world().random();
    for (int i = 0; i < Amount; ++i) {
        Transform* area =
            areas[static_cast<size_t>(random.range(0, static_cast<int>(areas.size())))];
        Vec3 scale = area->localScale();
        Vec3 at = area->position() + Vec3{random.range(-0.4f * scale.x, 0.4f * scale.x),
                                          random.range(-0.4f * scale.y, 0.4f * scale.y), 0};
        const char* kind = random.range(1, 9) <= 4 ? "banana" : "caomei";
        if (!roomstate::create(world(), kind, at, 0, true)) {
            world().log().warning(std::string("水果模板缺失：") + kind);
            return;
        }
    }
}

}  // namespace hh
