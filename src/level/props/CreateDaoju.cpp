/*
 * Hands out one item per player from a trigger zone. onTriggerEnter() lets through only a
 * character owned here, then give() removes the player's previous item and creates the new one,
 * remembering it on the main body.
 */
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

bool CreateDaoju::itemsOn(World& world) {
    UIManager* board = UIManager::Instance(world);
    // Without a board the items count as on.
    return !board || board->RoomHasDaoju;
}

GameObject* CreateDaoju::give(PlayerController& character, const std::string& templateName,
                              Vec3 at) {
    World& world = character.world();
    // Checked before anything is removed, so a refused request leaves the player's old item in
    // place.
    if (!itemsOn(world) || templateName.empty()) return nullptr;
    // One item per player: the main body keeps it for the clone too.
    PlayerController* holder =
        !character.IsBenti && character.First_player ? character.First_player.get() : &character;
    // A clone is resolved to its First_player above, so an item taken by either one replaces the
    // other's. If creation then fails, the old item is already gone and the result is null.
    if (GameObject* old = holder->myCreateDaoju.get()) roomstate::destroy(*old);
    holder->myCreateDaoju = roomstate::create(world, templateName, at, 0, false);
    if (!holder->myCreateDaoju)
        world.log().warning("item dispenser: the template \"" + templateName +
                            "\" could not be created");
    return holder->myCreateDaoju.get();
}

void CreateDaoju::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    PlayerController* pc = charactercontact::characterOf(other);
    NetworkView* view = pc ? pc->gameObject().getComponent<NetworkView>() : nullptr;
    // Copies of the character on other devices also enter the zone; only the owner's creates the
    // item. A character without a view counts as local.
    if (!pc || (view && !view->isMine())) return;
    GameObject* spot = CreatePosition.get();
    give(*pc, CreateDaoju_Name, spot ? spot->transform().position() : transform().position());
}

}  // namespace hh
