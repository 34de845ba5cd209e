#include "GuoziType.h"

#include <algorithm>

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hh {

void GuoziType::visitFields(FieldVisitor& v) {
    v.field("count_Time", count_Time);
    v.field("Mytype", Mytype);
}

void GuoziType::changeSize(PlayerController& pc, guozi_Type type) {
    float start = pc.changesizeoriginalx;
    if (type == guozi_Type::bigger && pc.originalx < start + kMostAbove)
        pc.originalx = std::min(pc.originalx + kSizeStep, start + kMostAbove);
    else if (type == guozi_Type::smaller && pc.originalx > start - kMostBelow)
        pc.originalx = std::max(pc.originalx - kSizeStep, start - kMostBelow);
    else
        return;
    float s = pc.originalx;
    pc.transform().setLocalScale({s, pc.fanzhongli ? -s : s, s});
}

void GuoziType::onTriggerEnter(Collider2D& other) {
    // The body's own collider: the character's other parts (hammer, flames) are no second bite.
    auto* pc = other.gameObject().getComponent<PlayerController>();
    if (pc && pc->platform().isMine()) changeSize(*pc, Mytype);
}

void GuoziType::frameStep() {
    if (!roomstate::inRoom(world()) || !roomstate::isMasterClient(world())) return;
    // Once: the object goes at the end of the frame and may count one frame more.
    if (++count_Time == kLifeFrames) roomstate::destroy(gameObject());
}

}  // namespace hh
