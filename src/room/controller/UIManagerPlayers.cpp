// The in-room controller's player list and the moderator kick. The list numbers the players as
// the kick field takes them; the kick goes through the room server, which checks the moderator
// password, bans the player's user id from the room and closes its connection to the room.
#include <algorithm>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {
namespace {

using namespace hud;

net::RealtimeClient* roomClient(World& world) {
    auto* service = world.findService<RealtimeService>();
    return service && service->configured() && service->client().inRoom() ? &service->client()
                                                                          : nullptr;
}

constexpr Color kOwnRow{1, 0, 0, 1};

}  // namespace

void UIManager::ShowPlayers() {
    GameObject* list = Allplayers_UI.get();
    if (!list) return;
    setShown(list, !list->activeSelf());
    KickPlayer();
}

void UIManager::KickPlayer() {
    GameObject* list = Allplayers_UI.get();
    if (!list) return;
    for (int i = 0; i < list->transform().childCount(); ++i) setShown(childOf(list, i), false);
    net::RealtimeClient* client = roomClient(world());
    if (!client) return;
    const auto& players = client->players();
    for (size_t i = 0; i < players.size(); ++i) {
        GameObject* row = childOf(list, static_cast<int>(i));
        if (!row) break;
        const net::PlayerInfo& p = players[i];
        setShown(row, true);
        setText(row, peerText(p.nickname));
        GameObject* number = childOf(row, 0);
        setText(number, std::to_string(i + 1) + ":");
        // Other players' names in the colour of their numbers, one's own in red.
        auto* numberText = number ? number->getComponent<UiText>() : nullptr;
        if (auto* text = row->getComponent<UiText>(); text && numberText)
            text->setColor(p.isLocal ? kOwnRow : numberText->color());
        bool blocked = std::find(BlockPlayerNames.begin(), BlockPlayerNames.end(), p.userId) !=
                       BlockPlayerNames.end();
        // Children 1 to 4 act on the row's player (the block pair is the player requests');
        // one's own row offers none of them.
        for (int c = 1; c <= 4; ++c) {
            bool show = !p.isLocal && (c == 2 ? !blocked : c == 4 ? blocked : true);
            setShown(childOf(row, c), show);
        }
    }
}

void UIManager::Mimaqueren() {
    net::RealtimeClient* client = roomClient(world());
    std::string typed = typedText(pwdinput.get());
    if (!client || typed.empty()) return;
    // Player 0 is nobody: the server only says whether the password is right.
    client->moderatorKick(typed, 0);
}

void UIManager::moderatorVerified() {
    setShown(KickInput.get(), true);
}

void UIManager::Tiren() {
    std::string typed = typedText(KickInput.get());
    for (int n = 0; n <= 19; ++n)
        if (typed == std::to_string(n)) Kickplayer_ID = n;
    if (Kickplayer_ID != -1) blacklisthim(Kickplayer_ID - 1);
}

void UIManager::blacklisthim(int playerlistid) {
    net::RealtimeClient* client = roomClient(world());
    if (!client || playerlistid < 0) return;
    const auto& players = client->players();
    if (playerlistid >= static_cast<int>(players.size())) return;
    // The server writes the ban list and closes the player's connection to the room, and only
    // for the password it accepted; there is nothing for this client to write or to take over.
    client->moderatorKick(typedText(pwdinput.get()), players[playerlistid].actor);
}

}  // namespace hh
