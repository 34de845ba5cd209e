/*
 * Puts a scenario session under a test's control: begin() builds and starts one from json text,
 * and the other helpers step it, feed it inputs and hand out its objects through the shared
 * session_. begin() has to come first, since the others use session_ unchecked. A second begin()
 * replaces the session, so characters and boards must then be fetched again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "room/board/UIManager.h"
#include "sim/Scenario.h"
#include "sim/SimSession.h"

namespace hh::test {

// A scenario session (players in the Playground level on the in-process server) that tests
// drive step by step and inspect directly.
class SimFixture : public ::testing::Test {
  protected:
    // `board` is pasted in as raw json and must be a complete object, while `scene` is put between
    // quotes. The scenario asks for 0 steps because the test does the stepping.
    void begin(int players = 1, const std::string& board = "{}",
               const std::string& scene = "Playground") {
        std::string error;
        auto scenario =
            sim::parseScenario(R"({"scene": ")" + scene + R"(", "steps": 0, "players": )" +
                                   std::to_string(players) + R"(, "board": )" + board + "}",
                               error);
        ASSERT_TRUE(scenario) << error;
        session_ = std::make_unique<sim::SimSession>(*scenario, HH_CONTENT_DIR);
        ASSERT_TRUE(session_->start(error)) << error;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) session_->step();
    }
    // A note from the session counts as a failure, so an input that draws one ends here with its
    // text.
    void call(const std::string& name, int player = 0) {
        sim::ScenarioInput in;
        in.player = player;
        in.name = name;
        std::vector<nlohmann::json> notes;
        session_->apply(in, notes);
        ASSERT_TRUE(notes.empty()) << notes.front().dump();
    }
    PlayerController& own(int player = 0, bool main = true) {
        PlayerController* pc = session_->character(player, player, main);
        EXPECT_NE(pc, nullptr);
        return *pc;
    }
    // `viewer` picks the world to look in, `owner` whose character to find there; own() passes the
    // same player for both.
    PlayerController* remote(int viewer, int owner, bool main = true) {
        return session_->character(viewer, owner, main);
    }
    UIManager& board(int player = 0) { return *UIManager::Instance(session_->world(player)); }
    static Rigidbody2D& body(PlayerController& pc) {
        return *pc.gameObject().getComponent<Rigidbody2D>();
    }
    static Vec2 velocity(PlayerController& pc) { return body(pc).velocity(); }
    // Steps until the character stands on something, at most `limit` steps.
    bool stepUntilGrounded(PlayerController& pc, int limit = 300) {
        // Steps before it looks, so even a character already standing moves on by one step.
        for (int i = 0; i < limit; ++i) {
            steps(1);
            if (pc.isGround) return true;
        }
        return false;
    }

    std::unique_ptr<sim::SimSession> session_;
};

// One step of gravity at the characters' gravity scale 4.
inline constexpr float kGravityStep = 9.81f * 4 * 0.02f;

}  // namespace hh::test
