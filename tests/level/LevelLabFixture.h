#pragma once

#include <string>

#include "../zones/ZoneLevelFixture.h"
#include "level/objects/RoomObj.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::test {

// Players in one of the level-object test levels; tests find the room objects on every
// player's board and compare what each copy shows.
class LevelLab : public ZoneLevel {
  protected:
    // Room objects by registry index: 0 is the watchdog, then the holder's children in order.
    static constexpr int kBox = 1, kPlank = 2, kBarrel = 3;

    RoomObj* roomObject(int player, int index) {
        auto& list = board(player).RoomOBJ;
        if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
        return list[static_cast<size_t>(index)].get();
    }
    Rigidbody2D& bodyOf(int player, int index) {
        RoomObj* ro = roomObject(player, index);
        EXPECT_NE(ro, nullptr) << "player " << player << " has no room object " << index;
        return *ro->gameObject().getComponent<Rigidbody2D>();
    }
    net::RealtimeClient& client(int player) {
        return world(player).service<RealtimeService>().client();
    }
    int liveRoomObjects(int player) {
        int n = 0;
        for (auto& ref : board(player).RoomOBJ)
            if (ref) ++n;
        return n;
    }
    void joinLate() {
        std::string error;
        ASSERT_TRUE(session_->joinLatePlayer(error)) << error;
    }
    // Moves player `p`'s main body out of the way of the level's objects.
    void parkAside(int p, float x = -4) { place(own(p), {x, 0.6f}); }
};

}  // namespace hh::test
