// Networked objects inside Worlds: instantiation by template, typed calls, streams in component
// order and scene sync, with two Worlds and a server in one process.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/core/World.h"
#include "platform/net/memory/MemoryNetwork.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/net/world/StreamObserver.h"
#include "services/realtime/RoomServer.h"

namespace hh {
namespace {

using net::RpcTarget;
using net::Value;

// A component with a bit of streamed state and a few handlers, as game components have.
class StreamedProbe final : public Component, public StreamObserver {
    HH_COMPONENT(StreamedProbe)
  public:
    // The counter, the label and the position travel in the stream; the fields after them are
    // filled by remote calls only.
    int32_t counter = 0;
    std::optional<std::string> label;
    net::Float2 position;
    std::vector<std::string> pieces;
    // One line per call in order of arrival, so a test can check order, arguments and repeats with
    // one comparison.
    std::vector<std::string> calls;
    std::string lastSender;

    // The view is used without a null check, so it must already be on the object when this runs.
    // The template and the scene below add NetworkView before StreamedProbe for that reason.
    void awake() override {
        NetworkView* view = gameObject().getComponent<NetworkView>();
        view->onRpc<int32_t, bool>("ReleaseHim", [this](int32_t id, bool main) {
            calls.push_back("ReleaseHim " + std::to_string(id) + (main ? " main" : " clone"));
        });
        view->onRpc<std::vector<std::string>>(
            "TransferTexture", [this](std::vector<std::string> p) { pieces = std::move(p); });
        // This form also hands over who sent the call; the user id is kept so that a test can
        // compare it with the guest id the sender logged in with.
        view->onRpcWithSender<std::string>("Chat",
                                           [this](std::string line, const net::RpcSender& s) {
                                               calls.push_back("Chat " + line);
                                               lastSender = s.userId;
                                           });
        view->onRpc<>("opendoor", [this] { calls.push_back("opendoor"); });
    }
    // The stream carries values without names, so readStream must take them in this same order.
    // The position is rounded to hundredths on the way: 3.14159 arrives as 3.14.
    void writeStream(net::StreamWriter& w) override {
        w.write(counter);
        w.write(label);
        w.writeCenti(position);
    }
    void readStream(net::StreamReader& r) override {
        counter = r.readInt();
        label = r.readString();
        position = r.readVec2();
    }
};

// A folder under a random name that is removed with the object, also when a test stops early at a
// failed ASSERT.
struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("hh-net-" + std::to_string(std::random_device{}()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One player's whole side: a World with its own files, the template and scenes, and a client on
// the shared network. Two of them in one process meet only through the network and the clock.
struct Player {
    Player(const std::string& name, const TempDir& dir, net::MemoryNetwork& network,
           const net::Clock& clock)
        : world([&] {
              // Files are kept under the player's name, so the players of one test need different
              // names.
              WorldOptions o;
              o.name = name;
              o.dataFolder = dir.path / name / "data";
              o.preferencesFile = dir.path / name / "prefs.json";
              return o;
          }()) {
        // Every player registers the same template, because a remote copy is built by the
        // receiving world itself. The child has a view of its own, which gets the id after the
        // root's.
        world.templates().add("PairCharacter", [](World& w, Transform* parent) -> GameObject& {
            GameObject& root = w.createObject("PairCharacter", parent);
            root.addComponent<NetworkView>();
            root.addComponent<StreamedProbe>();
            GameObject& body = w.createObject("Body", &root.transform());
            body.addComponent<NetworkView>();
            return root;
        });
        world.scenes().add("Login", [](World&) {});
        world.scenes().add("Level", [](World& w) {
            GameObject& gate = w.createObject("fourplayerstostart");
            NetworkView& v = gate.addComponent<NetworkView>();
            // The gate is made by each world when it loads the scene, not by instantiate, so a
            // fixed id is what ties the copies together.
            v.sceneViewId = 5;
            gate.addComponent<StreamedProbe>();
        });
        // Everyone starts in Login, so a later "Level" shows that the scene was changed by the
        // network.
        world.scenes().load("Login");
        world.runFrame(0.02);
        net::ClientSettings settings;
        settings.nickname = name;
        // Player "a" becomes "user-a", the sender id expected by the Chat check.
        settings.guestId = "user-" + name;
        service().configure(settings, network.createClient(), &clock);
    }
    RealtimeService& service() { return world.service<RealtimeService>(); }
    net::RealtimeClient& client() { return service().client(); }
    // Gives null both when the object is not in the loaded scene and when it has no probe.
    StreamedProbe* probe(const std::string& path) {
        GameObject* o = world.find(path);
        return o ? o->getComponent<StreamedProbe>() : nullptr;
    }
    World world;
};

class WorldNetwork : public ::testing::Test {
  protected:
    WorldNetwork() {
        // Must be set before the server is built from these settings, as the players log in with
        // guest ids and no ticket.
        settings.allowGuests = true;
        server = std::make_unique<realtime::RoomServer>(settings, network, clock);
        network.attachServer(*server);
    }
    // Each turn moves the clock by 20 ms, runs every world for the same 0.02 s and then lets the
    // server work. A world gets to act on the server's answer only in a later turn, so tests allow
    // several frames after each step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(20);
            for (auto* p : players) p->world.runFrame(0.02);
            network.pumpServer();
        }
    }
    // Connects the new player and runs enough turns for the login to finish. The returned
    // reference stays good when more players are added, since the vector moves the pointers and
    // not the players.
    Player& add(const std::string& name) {
        owned.push_back(std::make_unique<Player>(name, dir, network, clock));
        players.push_back(owned.back().get());
        owned.back()->client().connect("127.0.0.1", 5055);
        frames(5);
        return *owned.back();
    }

    // Members are destroyed in reverse order: the players go first, then the server, the network
    // and the clock they use, and last the folder that holds their files. Keep this order when
    // adding members.
    TempDir dir;
    net::ManualClock clock{5000};
    net::MemoryNetwork network{clock};
    realtime::ServerSettings settings;
    std::unique_ptr<realtime::RoomServer> server;
    std::vector<std::unique_ptr<Player>> owned;
    std::vector<Player*> players;
};

TEST_F(WorldNetwork, InstantiatedObjectsCallsAndStreamsReachTheOtherWorld) {
    Player& a = add("a");
    Player& b = add("b");
    a.client().createRoom("r", {});
    frames(3);
    b.client().joinRoom("r");
    frames(3);
    ASSERT_TRUE(b.client().inRoom());

    GameObject* mine = a.service().instantiate("PairCharacter", {1, 2, 0}, 0);
    ASSERT_NE(mine, nullptr);
    NetworkView* rootView = mine->getComponent<NetworkView>();
    EXPECT_TRUE(rootView->isMine());
    frames(3);
    // An object has the same view id in every world, so the id from a finds b's copy.
    NetworkView* remoteRoot = b.service().view(rootView->viewId());
    ASSERT_NE(remoteRoot, nullptr);
    EXPECT_FALSE(remoteRoot->isMine());
    EXPECT_EQ(remoteRoot->creator(), a.client().localActor());
    // The child's view came with the template and has the next id.
    NetworkView* remoteBody = b.service().view(rootView->viewId() + 1);
    ASSERT_NE(remoteBody, nullptr);
    EXPECT_EQ(remoteBody->gameObject().name(), "Body");

    auto* local = mine->getComponent<StreamedProbe>();
    auto* remote = remoteRoot->gameObject().getComponent<StreamedProbe>();
    local->counter = 27;
    local->label = std::nullopt;
    local->position = {3.14159f, -2.5f};
    rootView->rpc("ReleaseHim", RpcTarget::OthersBuffered, int32_t{4}, true);
    rootView->rpc("Chat", RpcTarget::All, std::string("你好"));
    // Twelve full pieces of 500 characters, to send a call of about the size a look needs.
    std::vector<std::string> look(12, std::string(500, 'x'));
    rootView->sendRpc("TransferTexture", RpcTarget::OthersBuffered,
                      Value::stringArray(look).array()[0]);
    frames(10);
    EXPECT_EQ(remote->calls, (std::vector<std::string>{"ReleaseHim 4 main", "Chat 你好"}));
    EXPECT_EQ(remote->lastSender, "user-a");
    // The sender has Chat only: All includes the caller, while OthersBuffered leaves it out.
    EXPECT_EQ(local->calls, std::vector<std::string>{"Chat 你好"});
    EXPECT_EQ(remote->pieces, look);
    EXPECT_EQ(remote->counter, 27);
    EXPECT_FALSE(remote->label.has_value());
    // The tolerance is smaller than the 0.0016 lost by rounding, so an unrounded 3.14159 would
    // fail here.
    EXPECT_NEAR(remote->position.x, 3.14f, 1e-4);
    EXPECT_NEAR(remote->position.y, -2.5f, 1e-4);

    // Network destroy removes the remote copy (the local view goes with its object).
    const uint32_t rootId = rootView->viewId();
    EXPECT_TRUE(a.service().destroy(*mine));
    frames(3);
    EXPECT_EQ(b.service().view(rootId), nullptr);
    EXPECT_EQ(a.service().view(rootId), nullptr);
}

TEST_F(WorldNetwork, AJoinerLoadsTheRoomsSceneAndGetsItsBufferedStateAfterTheObjectsExist) {
    Player& a = add("a");
    a.client().createRoom("r", {});
    frames(3);
    a.client().loadLevel("Level");
    frames(2);
    ASSERT_EQ(a.world.scenes().activeName(), "Level");
    StreamedProbe* gate = a.probe("fourplayerstostart");
    ASSERT_NE(gate, nullptr);
    NetworkView* gateView = gate->gameObject().getComponent<NetworkView>();
    EXPECT_TRUE(gateView->isMine());  // the master holds scene objects
    // Sent while a is alone in the room. Player b is created afterwards, so only the room's buffer
    // can bring it the call.
    gateView->rpc("opendoor", RpcTarget::AllBuffered);
    frames(2);

    Player& b = add("b");
    b.client().joinRoom("r");
    frames(10);
    ASSERT_EQ(b.world.scenes().activeName(), "Level");
    StreamedProbe* remoteGate = b.probe("fourplayerstostart");
    ASSERT_NE(remoteGate, nullptr);
    // Exactly one entry: the buffered call was neither lost nor repeated. The gate exists in b's
    // world only once Level is loaded, so the call had to wait for that.
    EXPECT_EQ(remoteGate->calls, std::vector<std::string>{"opendoor"});
    EXPECT_FALSE(remoteGate->gameObject().getComponent<NetworkView>()->isMine());
}

// A kind of object with its calls declared once: two handled, one whose feature is missing.
constexpr RemoteCall<int32_t, bool> kRelease{"ReleaseHim"};
constexpr RemoteCall<> kOpen{"opendoor"};
constexpr RemoteCall<std::vector<int32_t>> kSticks{"QuCi"};
constexpr std::string_view kGateHandled[] = {kRelease.name, kOpen.name};
constexpr UnbuiltCall kGateUnbuilt[] = {{kSticks.name, "sticks on the gate"}};
// Joins the name used in log messages with the calls that need a handler and those listed as not
// built.
constexpr CallList kGateCalls{"the gate", kGateHandled, kGateUnbuilt};

// Sender and handler disagreeing on the arguments do not compile; the trait says why.
static_assert(handlesCall<void (*)(int32_t, bool)>(kRelease));
// Wrong argument types and a wrong number of arguments are both turned down.
static_assert(!handlesCall<void (*)(std::string)>(kRelease));
static_assert(!handlesCall<void (*)()>(kRelease));
// A call counts as listed in either group: QuCi stands only among the unbuilt ones, Biteme in
// neither.
static_assert(kGateCalls.lists("QuCi") && !kGateCalls.lists("Biteme"));

TEST_F(WorldNetwork, TypedCallsReachTheirHandlersAndTheStartUpCheckNamesAMissingOne) {
    Player& a = add("a");
    Player& b = add("b");
    a.client().createRoom("r", {});
    frames(3);
    b.client().joinRoom("r");
    frames(3);
    GameObject* mine = a.service().instantiate("PairCharacter", {}, 0);
    ASSERT_NE(mine, nullptr);
    frames(3);
    NetworkView* view = mine->getComponent<NetworkView>();
    NetworkView* remote = b.service().view(view->viewId());
    ASSERT_NE(remote, nullptr);
    // The probe on the root handles both listed calls; the body handles none on b's copy.
    EXPECT_TRUE(remote->checkHandlers(kGateCalls));
    NetworkView* bodyView = mine->transform().child(0)->gameObject().getComponent<NetworkView>();
    std::vector<std::string> released;
    // Registered on a's body view alone, so b's copy still lacks it and the check below has
    // something to report.
    bodyView->handle(kRelease, [&](int32_t id, bool main) {
        released.push_back(std::to_string(id) + (main ? " main" : " clone"));
    });
    // Emptied so that the messages found below can only come from the check that follows.
    b.world.log().clear();
    NetworkView* remoteBody = b.service().view(bodyView->viewId());
    ASSERT_NE(remoteBody, nullptr);
    EXPECT_FALSE(remoteBody->checkHandlers(kGateCalls));
    EXPECT_TRUE(b.world.log().contains("remote call ReleaseHim of the gate has no handler"));
    EXPECT_TRUE(b.world.log().contains("remote call opendoor of the gate has no handler"));
    EXPECT_FALSE(b.world.log().contains("QuCi"));  // listed as not built yet

    bodyView->send(kRelease, RpcTarget::All, 3, false);  // runs at once on the sender
    frames(3);
    // One entry, from the sender's own handler; b's body has none to add a second.
    EXPECT_EQ(released, std::vector<std::string>{"3 clone"});
    view->send(kRelease, RpcTarget::Others, 9, true);
    frames(3);
    // Only the call sent through the root view is here. The one with id 3 went to the body's view,
    // and calls are not passed on from a child to its parent.
    EXPECT_EQ(remote->gameObject().getComponent<StreamedProbe>()->calls,
              std::vector<std::string>{"ReleaseHim 9 main"});
}

}  // namespace
}  // namespace hh
