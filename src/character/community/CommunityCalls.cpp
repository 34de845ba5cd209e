// The character's calls into the room's chat and the community links.
#include "character/community/CommunityLinks.h"
#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatService.h"

namespace hh {

// A line published on the room's channel.
void PlayerController::announceInRoomChat(const std::string& channel, const std::string& message) {
    world().service<ChatService>().publish(channel, message);
}

// The voting page in the system browser; nothing without the links part.
void PlayerController::openVotePage() {
    if (auto* links = world().findFirst<CommunityLinks>()) links->openVotePage();
}

}  // namespace hh
