#include "CreateDaoju.h"

#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "room/board/UIManager.h"

namespace hh {

void CreateDaoju::visitFields(FieldVisitor& v) {
    v.field("CreateDaoju_Name", CreateDaoju_Name);
    v.field("CreatePosition", CreatePosition);
}

void CreateDaoju::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    PlayerController* pc = charactercontact::characterOf(other);
    NetworkView* view = pc ? pc->gameObject().getComponent<NetworkView>() : nullptr;
    if (!pc || (view && !view->isMine()) || CreateDaoju_Name.empty()) return;
    if (UIManager* board = UIManager::Instance(world()); board && !board->RoomHasDaoju) return;
    // One dispensed item per player: the main body keeps it for the clone too.
    PlayerController* holder = !pc->IsBenti && pc->First_player ? pc->First_player.get() : pc;
    if (GameObject* old = holder->myCreateDaoju.get()) roomstate::destroy(*old);
    GameObject* spot = CreatePosition.get();
    Vec3 at = spot ? spot->transform().position() : transform().position();
    holder->myCreateDaoju = roomstate::create(world(), CreateDaoju_Name, at, 0, false);
    if (!holder->myCreateDaoju)
        world().log().warning("item dispenser: the template \"" + CreateDaoju_Name +
                              "\" could not be created");
}

}  // namespace hh
