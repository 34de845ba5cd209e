#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scenario.h"

namespace hh {
class World;
class PlayerController;
namespace net {
class RealtimeClient;
}
}  // namespace hh

namespace hh::sim {

// Every player's World and the room server between them, in one process and on one manual
// clock, so a run is the same every time.
class SimSession {
  public:
    SimSession(const Scenario& scenario, std::filesystem::path contentDir);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Builds the server and the Worlds, joins every player to one room in the scenario's level
    // and waits until each World shows everyone's characters. False with a reason otherwise.
    bool start(std::string& error);

    // A further player joins the running room (as a late joiner does) and brings its pair in.
    bool joinLatePlayer(std::string& error);

    // A suspended player's World runs no frames (an app in the background): it neither sends nor
    // reads, but its connection stays up.
    void setSuspended(int player, bool suspended);
    // The player's link goes silent both ways; the server notices it as a dead connection.
    void cutConnection(int player);

    // Wall time of the player's last frame, and the bytes the server has sent to all clients.
    double lastFrameSeconds(int player) const;
    uint64_t bytesToClients() const;

    // One fixed step on every World, then the server's turn.
    void step();
    int stepsRun() const { return steps_; }

    // Applies one input; a line describing a refused input goes to `notes`.
    void apply(const ScenarioInput& input, std::vector<nlohmann::json>& notes);
    nlohmann::json dump(const ScenarioDump& dump);

    int playerCount() const { return static_cast<int>(players_.size()); }
    World& world(int player);
    // Player `owner`'s main body or clone as player `viewer`'s World sees it.
    PlayerController* character(int viewer, int owner, bool main);
    PlayerController* activeCharacter(int player);

  private:
    struct Player;
    struct Network;

    void frame();
    bool everyoneSeesEveryone();
    bool addWorld(std::string& error);
    bool inLevel(int player);
    bool enterAndSpawn(int player, std::string& error);
    bool waitFor(const std::function<bool()>& done, const char* what, std::string& error);
    net::RealtimeClient& client(int player);

    Scenario scenario_;
    std::filesystem::path contentDir_;
    std::filesystem::path scratch_;
    std::unique_ptr<Network> network_;
    std::vector<std::unique_ptr<Player>> players_;
    int steps_ = 0;
};

}  // namespace hh::sim
