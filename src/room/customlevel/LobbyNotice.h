#pragma once

#include <string>

#include "platform/core/World.h"

namespace hh {

// A notice that waits for the login scene: a level that could not be played leaves the room, and
// the player reads why once the lobby is back (in the "RoomNotice" panel, which hides itself).
class LobbyNotice final : public WorldService {
  public:
    explicit LobbyNotice(World& world) : world_(world) {}
    ~LobbyNotice() override;
    void show(std::string text);
    const std::string& pending() const { return text_; }

    static constexpr const char* kScene = "Login";
    static constexpr const char* kTemplate = "RoomNotice";

  private:
    void frame();

    World& world_;
    std::string text_;
    World::HookId hook_ = 0;
};

}  // namespace hh
