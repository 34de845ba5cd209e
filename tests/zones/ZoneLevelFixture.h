#pragma once

#include <functional>
#include <string>

#include "../character/SimFixture.h"
#include "character/look/CharacterLook.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::test {

// Players in one of the zone test levels; tests put characters into the level's zones by name
// and watch what every copy does.
class ZoneLevel : public SimFixture {
  protected:
    GameObject& zone(const std::string& name, int player = 0) {
        GameObject* z = session_->world(player).find(name);
        if (!z) {
            ADD_FAILURE() << "no zone " << name;
            static thread_local GameObject* none = nullptr;
            z = none = &session_->world(player).createObject("missing " + name);
        }
        return *z;
    }
    // Teleports the character to a point; the physics step after it reports what it overlaps.
    static void place(PlayerController& pc, Vec2 at) {
        pc.transform().setPosition(at);
        body(pc).setPosition(at);
        body(pc).setVelocity({});
    }
    void enter(PlayerController& pc, const std::string& zoneName, int player = 0) {
        place(pc, zone(zoneName, player).transform().position().xy());
        steps(1);
    }
    // A spot of open ground, away from every zone of the test levels.
    void leaveZones(PlayerController& pc, float x = -5) {
        place(pc, {x, 0.6f});
        steps(1);
    }
    // Steps until `done` holds; the number of steps taken, or -1 after `limit` steps.
    int stepsUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }
    World& world(int player = 0) { return session_->world(player); }
    // Steps run so far; the difference of two readings is the time between them in steps.
    int now() const { return session_->stepsRun(); }
    // Long enough for the owner's state stream (ten sends a second) to reach the others.
    void letOthersSee() { steps(8); }
};

}  // namespace hh::test
