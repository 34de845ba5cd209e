#pragma once

// Players of one machine sharing Playground on the embedded services: every game is a real
// client of the room server over loopback UDP.
#include <memory>
#include <string>
#include <vector>

#include "../chat/LevelGame.h"
#include "character/net/CharacterCalls.h"
#include "platform/core/Layers.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"
#include "room/board/RequestBoard.h"
#include "room/requests/MergeButton.h"
#include "room/requests/PlayerRequests.h"

namespace hh::test {

struct Player {
    explicit Player(const char* name) : game(name) {}
    Game game;
    std::unique_ptr<LocalRoom> room;

    World& world() { return game.world; }
    net::RealtimeClient& client() { return world().service<RealtimeService>().client(); }
    std::string userId() { return client().userId(); }
    UIManager& board() { return *UIManager::Instance(world()); }
    RequestBoard& requests() { return *RequestBoard::Instance(world()); }
    PlayerRequests& asks() { return *world().findFirst<PlayerRequests>(true); }
    MergeButton& merge() { return *world().findFirst<MergeButton>(true); }
    // The HUD's action menu: an action pose or a gesture for the steered body.
    void act(int id) { board().Dongzuo_Select(id); }
    // This game's copy of `userId`'s main body or clone.
    PlayerController* body(const std::string& userId, bool main = true) {
        UIManager* b = UIManager::Instance(world());
        if (!b) return nullptr;
        for (auto& ref : b->AllPlayers)
            if (PlayerController* pc = ref.get();
                pc && pc->My_UserID == userId && pc->IsBenti == main && pc->activated())
                return pc;
        return nullptr;
    }
    PlayerController* own(bool main = true) { return body(userId(), main); }
    bool owns(PlayerController* pc) {
        auto* view = pc ? pc->gameObject().getComponent<NetworkView>() : nullptr;
        return view && view->isMine();
    }
};

inline std::vector<Game*> gamesOf(const std::vector<std::unique_ptr<Player>>& players) {
    std::vector<Game*> out;
    for (auto& p : players)
        if (p) out.push_back(&p->game);
    return out;
}

// Joining is the slow part on a loaded machine under the sanitizers; the wait ends as soon as
// everyone is in, the bound only keeps a broken build from hanging.
inline constexpr int kJoinSeconds = 240;

// Starts `count` players in one room; the first hosts it. Every game sees every main body.
inline std::vector<std::unique_ptr<Player>> startPlayers(int count, uint16_t port = 0) {
    std::vector<std::unique_ptr<Player>> players;
    std::string error;
    for (int i = 0; i < count; ++i) {
        std::string name = "bonds-" + std::to_string(i);
        players.push_back(std::make_unique<Player>(name.c_str()));
        Player& p = *players.back();
        p.room = std::make_unique<LocalRoom>(p.world(), "Playground",
                                             i == 0 ? port : players.front()->room->port());
        EXPECT_TRUE(p.room->start(error)) << error;
        EXPECT_TRUE(runUntil(
            gamesOf(players), [&] { return p.room->spawned(); }, kJoinSeconds));
    }
    EXPECT_TRUE(runUntil(
        gamesOf(players),
        [&] {
            for (auto& seer : players)
                for (auto& seen : players)
                    if (!seer->body(seen->userId())) return false;
            return true;
        },
        kJoinSeconds));
    return players;
}

inline void frames(const std::vector<std::unique_ptr<Player>>& players, int n) {
    for (int i = 0; i < n; ++i)
        for (Game* g : gamesOf(players)) g->world.runFrame(1.0 / 60);
}

// Waits until everything `from` sent so far has been handled by `to`: a chat line sent after
// it on `from`'s main body arrives after it, on the same ordered channel.
inline bool delivered(const std::vector<std::unique_ptr<Player>>& players, Player& from,
                      Player& to) {
    static int serial = 0;
    std::string line = "sync-" + std::to_string(++serial);
    from.own()->gameObject().getComponent<NetworkView>()->send(CharacterCalls::Chat,
                                                               net::RpcTarget::All, line);
    return runUntil(gamesOf(players), [&] {
        PlayerController* seen = to.body(from.userId());
        return seen && seen->My_ChatonCharacter && seen->My_ChatonCharacter->text() == line;
    });
}

}  // namespace hh::test
