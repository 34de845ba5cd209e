/*
 * Runs a whole multiplayer game in one process: one World per player, joined through an in-memory
 * network to one room server, with a manual clock that moves 20 ms a frame. start connects the
 * players, puts them in one room and level and spawns their characters, running frames until each
 * stage is reached. After that the caller alternates apply, which feeds inputs into a player's
 * World, with step, which advances everything; dump and character read the result. Frames used for
 * setup are not counted as steps.
 */
#include "SimSession.h"

#include <chrono>
#include <random>

#include "FieldAccess.h"
#include "app/registry/GameComponents.h"
#include "character/model/PlayerController.h"
#include "character/net/records/CharacterRecords.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/net/memory/MemoryNetwork.h"
#include "platform/net/protocol/Endpoints.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "room/board/UIManager.h"
#include "room/controls/HammerControls.h"
#include "room/entry/LevelEntry.h"
#include "services/realtime/RoomServer.h"

namespace hh::sim {
namespace {

using nlohmann::json;

constexpr uint64_t kFrameMs = 20;
// The same frame length as kFrameMs, in seconds for the World rather than milliseconds for the
// clock. Change both together, or network time and game time drift apart.
constexpr double kFrameSeconds = 0.02;
// Frames allowed for one wait, not for the whole setup: 600 frames of 20 ms are 12 simulated
// seconds.
constexpr int kSetupFrameLimit = 600;
constexpr int kSettleFrames = 25;
constexpr float kSpawnSpacing = 2;
constexpr const char* kRoomName = "sim";
constexpr uint8_t kRoomLimit = 20;  // the largest room; room for players who join during a run

// Tries the key values from 0 up to and including F11, so a key numbered after F11 is not found.
// The name has to match exactly.
std::optional<Key> keyByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(Key::F11); ++i)
        if (keyName(static_cast<Key>(i)) == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace

// Member order matters: memory is built on the clock, and the server on both. Destruction runs in
// reverse, so the server goes first.
struct SimSession::Network {
    net::ManualClock clock{10'000};
    net::MemoryNetwork memory{clock};
    std::unique_ptr<realtime::RoomServer> server;
};

struct SimSession::Player {
    std::unique_ptr<World> world;
    // The player's number inside the room, read once it has joined; character() uses it to find
    // this player in the other Worlds. It is neither the player index nor the peer number, which
    // identifies the connection.
    int actor = 0;
    net::PeerId peer = 0;
    bool suspended = false;
    double frameSeconds = 0;  // wall time of its last frame
};

SimSession::SimSession(const Scenario& scenario, std::filesystem::path contentDir)
    : scenario_(scenario), contentDir_(std::move(contentDir)) {}

// Worlds go before the network because their realtime services were given its clients and a
// pointer to its clock. The scratch folder goes last, as the Worlds' data folders lie in it. The
// error code keeps a failed removal from throwing out of the destructor.
SimSession::~SimSession() {
    players_.clear();
    network_.reset();
    if (!scratch_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
}

// An index outside the players, negative ones included, throws std::out_of_range.
World& SimSession::world(int player) {
    return *players_.at(static_cast<size_t>(player))->world;
}

// Each stage depends on the one before, so their order is fixed. On failure the players made so
// far stay until the session is destroyed.
bool SimSession::start(std::string& error) {
    // Random on purpose, unlike the Worlds' seeds: it only names the folder, so that runs at the
    // same time do not share one.
    std::random_device rd;
    scratch_ = std::filesystem::temp_directory_path() /
               ("hookhammer-sim-" + std::to_string(rd()) + std::to_string(rd()));
    network_ = std::make_unique<Network>();
    realtime::ServerSettings serverSettings;
    // The players identify themselves with nothing but a guest id, set in addWorld.
    serverSettings.allowGuests = true;
    network_->server =
        std::make_unique<realtime::RoomServer>(serverSettings, network_->memory, network_->clock);
    network_->memory.attachServer(*network_->server);

    for (int p = 0; p < scenario_.players; ++p)
        if (!addWorld(error)) return false;
    auto all = [&](auto&& pred) {
        for (int p = 0; p < playerCount(); ++p)
            if (!pred(p)) return false;
        return true;
    };
    if (!waitFor([&] { return all([&](int p) { return client(p).isConnected(); }); }, "connected",
                 error))
        return false;
    net::RoomCreateOptions room;
    room.maxPlayers = kRoomLimit;
    room.properties["地图"] = net::Value(scenario_.scene);
    client(0).createRoom(kRoomName, room);
    // The room must exist before the others ask to join it by name. Only player 0 loads the level;
    // the others call just joinRoom and are then waited for until they are in it.
    if (!waitFor([&] { return client(0).inRoom(); }, "got a room", error)) return false;
    client(0).loadLevel(scenario_.scene);
    for (int p = 1; p < playerCount(); ++p) client(p).joinRoom(kRoomName);
    if (!waitFor([&] { return all([&](int p) { return inLevel(p); }); }, "entered the level",
                 error))
        return false;
    for (int p = 0; p < playerCount(); ++p)
        if (!enterAndSpawn(p, error)) return false;
    if (!waitFor([&] { return everyoneSeesEveryone(); }, "saw each other", error)) return false;
    // Half a simulated second for the characters to settle. Calling frame() rather than step()
    // leaves the step count at zero.
    for (int i = 0; i < kSettleFrames; ++i) frame();
    return true;
}

// Needs the network that start creates; without it the call returns false and leaves `error` as it
// was. The waits run frames for everyone, so the other players' Worlds move on meanwhile,
// uncounted in steps_.
bool SimSession::joinLatePlayer(std::string& error) {
    if (!network_ || !addWorld(error)) return false;
    int p = playerCount() - 1;
    if (!waitFor([&] { return client(p).isConnected(); }, "connected", error)) return false;
    client(p).joinRoom(kRoomName);
    if (!waitFor([&] { return inLevel(p); }, "entered the level", error)) return false;
    return enterAndSpawn(p, error) &&
           waitFor([&] { return everyoneSeesEveryone(); }, "saw each other", error);
}

// The player is added to players_ only at the very end, so a failure leaves the count as it was.
// Until then world(p) and client(p) cannot reach it, which is why the code works on `w` and
// `service` directly.
bool SimSession::addWorld(std::string& error) {
    int p = playerCount();
    auto player = std::make_unique<Player>();
    WorldOptions options;
    options.name = "player" + std::to_string(p);
    options.dataFolder = scratch_ / options.name / "data";
    options.preferencesFile = scratch_ / options.name / "prefs.json";
    // Gives each player its own repeatable seed: with scenario seed 7, player 2 gets 9.
    options.randomSeed = scenario_.seed + static_cast<uint64_t>(p);
    player->world = std::make_unique<World>(options);
    World& w = *player->world;
    registerGameComponents(w.componentTypes());
    // The size scenario touches are given in, so at this size apply passes their pixels on
    // unscaled.
    w.service<Screen>().setSize(1920, 1080);
    w.service<Input>();
    // As in the game: touches reach the on-screen buttons, so a recorded tap on one replays.
    w.service<EventSystem>();

    ContentLibrary library;
    std::string why;
    if (!library.readProject(contentDir_, &why)) {
        error = "content folder " + contentDir_.string() + ": " + why;
        return false;
    }
    library.loadInto(w, contentDir_);
    w.service<AnimationLibrary>().loadFolder(contentDir_ / "anim");
    if (!w.scenes().has(scenario_.scene)) {
        error = "unknown scene \"" + scenario_.scene + "\"";
        return false;
    }
    net::ClientSettings settings;
    settings.nickname = "玩家" + std::to_string(p);
    settings.guestId = "sim-user-" + std::to_string(p);
    auto& service = w.service<RealtimeService>();
    // The memory network numbers its clients from 1 in creation order, one per player here.
    player->peer = static_cast<net::PeerId>(p + 1);
    // The client gets the clock that frame() advances, so its time follows simulated frames rather
    // than real time.
    service.configure(settings, network_->memory.createClient(), &network_->clock);
    // The in-memory network has one server, whatever the address says.
    service.client().connect(net::kLoopbackAddress, net::kDefaultRoomPort);
    players_.push_back(std::move(player));
    return true;
}

net::RealtimeClient& SimSession::client(int player) {
    return world(player).service<RealtimeService>().client();
}

// Being in the room is not enough: the room must name the scenario's scene, held traffic must be
// released, and the local World must have finished loading that scene and have its board.
// enterAndSpawn uses the board without a null check and relies on this.
bool SimSession::inLevel(int player) {
    net::RealtimeClient& c = client(player);
    return c.inRoom() && c.roomScene() == scenario_.scene && !c.holdingTraffic() &&
           world(player).scenes().activeName() == scenario_.scene &&
           !world(player).scenes().loadPending() && UIManager::Instance(world(player)) != nullptr;
}

// The scenario's settings go onto the board before the level is entered. Unknown names only cause
// a warning. Players start side by side, 2 units apart: player 3 at x = 6.
bool SimSession::enterAndSpawn(int player, std::string& error) {
    World& w = world(player);
    UIManager* board = UIManager::Instance(w);
    for (const std::string& name : setFields(*board, scenario_.board))
        w.log().warning("sim: unknown board setting " + name);
    enterLevel(w);
    players_[static_cast<size_t>(player)]->actor = client(player).localActor();
    if (!spawnLocalPair(w, 0, {kSpawnSpacing * static_cast<float>(player), 0})) {
        error = "the level has no character template";
        return false;
    }
    return true;
}

// Asks before each frame, so a condition that already holds costs no frame. `what` completes the
// message, as in "players never connected".
bool SimSession::waitFor(const std::function<bool()>& done, const char* what, std::string& error) {
    for (int i = 0; i < kSetupFrameLimit; ++i) {
        if (done()) return true;
        frame();
    }
    error = std::string("players never ") + what;
    return false;
}

// Checks each ordered pair, a player's view of itself included: 3 players make 9 checks. Only main
// bodies count, and one that exists but is not yet activated fails the check.
bool SimSession::everyoneSeesEveryone() {
    for (int viewer = 0; viewer < playerCount(); ++viewer)
        for (int owner = 0; owner < playerCount(); ++owner) {
            PlayerController* pc = character(viewer, owner, true);
            if (!pc || !pc->activated()) return false;
        }
    return true;
}

// A suspended World stops running while the clock, the server and the other Worlds go on, so to
// the rest it is a player who has gone silent.
void SimSession::setSuspended(int player, bool suspended) {
    players_.at(static_cast<size_t>(player))->suspended = suspended;
}

// Real time, not simulated: 0 before the first frame, and unchanged while the player is suspended.
double SimSession::lastFrameSeconds(int player) const {
    return players_.at(static_cast<size_t>(player))->frameSeconds;
}

uint64_t SimSession::bytesToClients() const {
    return network_ ? network_->memory.bytesToClients() : 0;
}

void SimSession::cutConnection(int player) {
    network_->memory.cut(players_.at(static_cast<size_t>(player))->peer);
}

// The clock moves first, so the Worlds all run at the same time value. The server is pumped after
// them, so what it sends in that pump can affect a World from the next frame on.
void SimSession::frame() {
    network_->clock.advance(kFrameMs);
    for (auto& p : players_) {
        if (p->suspended) continue;
        auto began = std::chrono::steady_clock::now();
        p->world->runFrame(kFrameSeconds);
        p->frameSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    network_->memory.pumpServer();
}

// One step is one frame, which in slow motion need not be a fixed step of the World;
// runByFixedSteps counts those itself.
void SimSession::step() {
    frame();
    ++steps_;
}

// Finds the owner's body as it exists in the viewer's World. A player's own pair comes straight
// from its board; another's is searched by room number among the main bodies, and the clone is
// reached through its main body. Null when an index is out of range, or the board or the body is
// missing.
PlayerController* SimSession::character(int viewer, int owner, bool main) {
    if (viewer < 0 || viewer >= playerCount() || owner < 0 || owner >= playerCount())
        return nullptr;
    UIManager* board = UIManager::Instance(world(viewer));
    if (!board) return nullptr;
    if (viewer == owner) return main ? board->FirstPlayer.get() : board->SecondPlayer.get();
    int actor = players_[static_cast<size_t>(owner)]->actor;
    for (auto& ref : board->AllPlayers) {
        PlayerController* pc = ref.get();
        if (pc && pc->IsBenti && pc->PlayerIDinRoom == actor)
            return main ? pc : pc->Second_player.get();
    }
    return nullptr;
}

// The main body wins if both are active. With neither active the main body is still returned, so
// null means that there is none.
PlayerController* SimSession::activeCharacter(int player) {
    for (bool main : {true, false})
        if (PlayerController* pc = character(player, player, main); pc && pc->Is_Actived) return pc;
    return character(player, player, true);
}

// Has to run before the step it is meant for. An input that cannot be carried out adds a note and
// changes nothing else, so the run goes on.
void SimSession::apply(const ScenarioInput& in, std::vector<json>& notes) {
    World& w = world(in.player);
    UIManager* board = UIManager::Instance(w);
    auto refuse = [&](const std::string& why) {
        notes.push_back({{"step", in.step}, {"player", in.player}, {"refused", why}});
    };
    using Kind = ScenarioInput::Kind;
    switch (in.kind) {
        // Calls take no phase. A direction is ended by a separate "none", the same board call that
        // a released direction button makes below.
        case Kind::Call: {
            if (!board) return refuse("no level board");
            const std::string& c = in.name;
            if (c == "left")
                board->left();
            else if (c == "right")
                board->right();
            else if (c == "up")
                board->up();
            else if (c == "down")
                board->down();
            else if (c == "none")
                board->none();
            else if (c == "Jump")
                board->Jump();
            else if (c == "SwitchCharacter" || c == "Switch")
                board->Switch();
            else if (c == "Dakaifenshen")
                board->Dakaifenshen();
            else if (c == "Guanbifenshen")
                board->Guanbifenshen();
            else if (c == "Hammer")
                board->Hammer();
            else if (c == "HammerHold")
                board->HammerHold();
            else
                refuse("unknown call " + c);
            return;
        }
        case Kind::Button: {
            if (!board) return refuse("no level board");
            bool down = in.phase == "down";
            const std::string& b = in.name;
            // Releasing either direction button calls none(), whether or not the other is still
            // down.
            if (b == "Left_Button")
                down ? board->left() : board->none();
            else if (b == "Right_Button")
                down ? board->right() : board->none();
            else if (b == "Jump_Button") {
                // Acts on the press alone; the release is accepted without effect and without a
                // refusal, as for the three buttons after it.
                if (down) board->Jump();
            } else if (b == "Switch_Button") {
                if (down) board->Switch();
            } else if (b == "dakaifenshen") {
                if (down) board->Dakaifenshen();
            } else if (b == "guanbifenshen") {
                if (down) board->Guanbifenshen();
            } else if (b == "Hammer_Button") {
                // The level's own hammer control: a press charges, a short press swings.
                auto* hammer = board->gameObject().getComponent<HammerControls>();
                if (!hammer) return refuse("the level has no hammer control");
                down ? hammer->press() : hammer->release();
            } else
                refuse("unknown button " + b);
            return;
        }
        // Keys and touches go to the World's input service instead of the board, so they work even
        // when there is no board.
        case Kind::Key: {
            auto key = keyByName(in.name);
            if (!key) return refuse("unknown key " + in.name);
            Input& input = w.service<Input>();
            in.phase == "down" ? input.keyDown(*key) : input.keyUp(*key);
            return;
        }
        case Kind::Touch: {
            Input& input = w.service<Input>();
            // Scenario touches are pixels of a 1920 x 1080 screen, whatever this World's size
            // (a tour draws at 1280 x 720).
            Vec2 size = w.service<Screen>().size();
            // In a 1280 x 720 World the touch 1620, 480 lands on 1080, 320.
            Vec2 at{in.x * size.x / 1920, in.y * size.y / 1080};
            if (in.phase == "began")
                input.pointerDown(in.finger, at);
            else if (in.phase == "moved")
                input.pointerMove(in.finger, at);
            else if (in.phase == "ended")
                input.pointerUp(in.finger, at);
            else if (in.phase == "canceled")
                input.pointerCancel(in.finger);
            return;
        }
    }
}

// Looks the object up, expands the field names, then reads them. The fixed words are tested before
// paths, so an object that is itself named "main" is reached as "/main".
json SimSession::dump(const ScenarioDump& d) {
    GameObject* object = nullptr;
    const std::string& o = d.object;
    if (o == "active") {
        if (PlayerController* pc = activeCharacter(d.player)) object = &pc->gameObject();
    } else if (o == "main" || o == "clone") {
        if (PlayerController* pc = character(d.player, d.player, o == "main"))
            object = &pc->gameObject();
    } else if (o.rfind("remote:", 0) == 0) {
        // Position 7 is just past "remote:". In "remote:2:clone" the next colon is at 8, giving
        // owner "2" and body "clone"; "remote:2" alone means the main body.
        auto colon = o.find(':', 7);
        std::string who = o.substr(7, colon == std::string::npos ? std::string::npos : colon - 7);
        std::string which = colon == std::string::npos ? "main" : o.substr(colon + 1);
        char* end = nullptr;
        long owner = std::strtol(who.c_str(), &end, 10);
        // The number must use up the whole text, so "2x" or nothing at all leaves the object null,
        // as does an owner who is not in the session.
        if (end && *end == '\0' && !who.empty() && (which == "main" || which == "clone"))
            if (PlayerController* pc =
                    character(d.player, static_cast<int>(owner), which == "main"))
                object = &pc->gameObject();
    } else {
        std::string path = !o.empty() && o[0] == '/' ? o.substr(1) : o;
        object = world(d.player).find(path);
    }
    // "@stateRecord" and "@bodyView" stand for every field of those streamed records.
    std::vector<std::string> names;
    for (const std::string& name : d.fields) {
        auto addAll = [&names](const auto& table) {
            for (const records::RecordField& f : table) names.emplace_back(f.name);
        };
        if (name == "@stateRecord")
            addAll(records::kCharacterState);
        else if (name == "@bodyView")
            addAll(records::kBodyView);
        else
            names.push_back(name);
    }
    json fields = json::object();
    if (object) {
        fields = readFields(*object, names);
    } else {
        // A missing object still lists each requested field, as null, so the output line keeps its
        // shape.
        for (auto& name : names) fields[name] = nullptr;
    }
    return {{"step", d.step}, {"player", d.player}, {"object", d.object}, {"fields", fields}};
}

}  // namespace hh::sim
