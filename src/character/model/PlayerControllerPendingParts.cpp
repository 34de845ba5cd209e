// Operations that the zone reactions and the statuses call at their places but whose behaviour
// belongs to parts of the game not built yet: gestures and bonds between characters,
// creatures, land mines and the community links. Each does nothing until its part
// takes it over (that part's file then replaces the empty definition here).
#include <string>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatService.h"

namespace hh {

// Bonds between characters: undo a merge, start the pat, handshake, hug and kiss gestures,
// start the merge controller.
void PlayerController::clearrela() {}
void PlayerController::Paishoustart() {}
void PlayerController::WoshouStart() {}
void PlayerController::YongbaoStart() {}
void PlayerController::KissStart() {}
void PlayerController::startrpccontroller() {}

// Creatures: a dog lets go of the character.
void PlayerController::Leavedog() {}

// Explosives: the land mine whose blast threw the character goes off.
void PlayerController::DileiBoom(GameObject&) {}

// In-room chat: a line published on the room's channel.
void PlayerController::announceInRoomChat(const std::string& channel, const std::string& message) {
    world().service<ChatService>().publish(channel, message);
}

// Community links: the voting page in the system browser.
void PlayerController::openVotePage() {}

}  // namespace hh
