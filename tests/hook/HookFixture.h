#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../character/SimFixture.h"
#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "room/board/UIManager.h"

namespace hh::test {

// Players in the hook test level on the in-process server, stepped one frame (one physics
// step) at a time.
class HookFixture : public SimFixture {
  protected:
    void begin(int players = 1, const std::string& board = "{}") {
        SimFixture::begin(players, board, "HookLab");
    }
    World& world(int player = 0) { return session_->world(player); }
    PlayerController& remote(int viewer, int owner) {
        return *session_->character(viewer, owner, true);
    }
    Input& input(int player = 0) { return world(player).service<Input>(); }

    static SpringJoint2D& spring(PlayerController& pc) {
        return *pc.gameObject().getComponent<SpringJoint2D>();
    }
    static LineRenderer& aimLine(PlayerController& pc) {
        return *pc.LR->getComponent<LineRenderer>();
    }
    static LineRenderer& hookLine(PlayerController& pc) {
        return *pc.MyGouzi->getComponent<LineRenderer>();
    }
    // Holds the body still where it is put, so distances stay as the test set them.
    static void pin(PlayerController& pc, Vec2 at) {
        body(pc).setBodyType(BodyType::Kinematic);
        body(pc).setVelocity({});
        body(pc).setPosition(at);
        pc.transform().setPosition(at);
    }
    // Aims in circle mode as a finger `offset` pixels from the circle button's centre would.
    static void aim(PlayerController& pc, Vec2 offset) {
        pc.AimlineEndPosition_UI = pc.button_Center + offset;
        pc.Aimline();
    }
    static void aimAndFire(PlayerController& pc, Vec2 offset) {
        aim(pc, offset);
        pc.gouzishenchu();
    }
    // Player 0's main body, held still, hooks player 1's, held still 3 units to its right; the
    // held character as player 0 sees it.
    PlayerController& hookOtherPlayer() {
        PlayerController& holder = own(0);
        pin(holder, {0, 1});
        pin(own(1), {3, 1});
        PlayerController& heldHere = remote(0, 1);
        bool arrived =
            stepUntil([&] { return std::abs(heldHere.transform().position().x - 3) < 0.05f; }, 60);
        EXPECT_TRUE(arrived);
        aimAndFire(holder, {100, 0});
        bool caught =
            stepUntil([&] { return holder.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese; }, 10);
        EXPECT_TRUE(caught);
        return heldHere;
    }
    // Steps until `done` holds, at most `limit` steps; false when it never did.
    template <class F>
    bool stepUntil(F&& done, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            steps(1);
        }
        return done();
    }
};

inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};

}  // namespace hh::test
