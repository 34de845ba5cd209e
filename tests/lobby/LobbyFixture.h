#pragma once

// Several games of one machine, each a World of its own on the shipped content with its own
// storage (so its own device account), all against the embedded services that the first game
// starts on free loopback ports (real HTTP and UDP) and the later ones find there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "account/UpdateVersionManager.h"
#include "app/embedded/EmbeddedServices.h"
#include "app/registry/GameComponents.h"
#include "lobby/LobbyMainPanel.h"
#include "lobby/LoginButton.h"
#include "lobby/NetworkManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"
#include "platform/web/ServiceAddresses.h"

namespace hh::test {

// Keeps every byte the room server sent, to look for what must never be there.
class RecordingTransport : public net::ClientTransport {
  public:
    explicit RecordingTransport(std::string& into) : into_(into) {}
    bool connect(const std::string& host, uint16_t port) override {
        return inner_.connect(host, port);
    }
    void disconnect() override { inner_.disconnect(); }
    void send(uint8_t channel, std::string_view data, bool reliable) override {
        inner_.send(channel, data, reliable);
    }
    void flushSends() override { inner_.flushSends(); }
    void poll(std::vector<net::TransportEvent>& out) override {
        size_t before = out.size();
        inner_.poll(out);
        for (size_t i = before; i < out.size(); ++i) into_ += out[i].data;
    }
    uint32_t roundTripMs() const override { return inner_.roundTripMs(); }

  private:
    net::EnetClientTransport inner_;
    std::string& into_;
};

class LobbyFixture : public ::testing::Test {
  public:
    struct Game {
        std::filesystem::path folder;
        std::unique_ptr<World> world;
        std::unique_ptr<EmbeddedServices> services;
        std::string received;  // every byte from the room server

        World& w() { return *world; }
        net::RealtimeClient& client() { return world->service<RealtimeService>().client(); }
        LobbyMainPanel& lobby() { return *world->findFirst<LobbyMainPanel>(true); }
        NetworkManager& manager() { return *world->findFirst<NetworkManager>(true); }
        GameObject* object(const std::string& path) { return world->find(path); }
        bool shown(const std::string& path) {
            GameObject* o = object(path);
            return o && o->activeInHierarchy();
        }
        std::string text(const std::string& path) {
            GameObject* o = object(path);
            UiText* t = o ? o->getComponentInChildren<UiText>(true) : nullptr;
            return t ? t->text() : "<none>";
        }
        void press(const std::string& path) {
            GameObject* o = object(path);
            ASSERT_TRUE(o) << path;
            ASSERT_TRUE(o->getComponent<LoginButton>()->press()) << path;
        }
        void type(const std::string& path, const std::string& words) {
            GameObject* o = object(path);
            ASSERT_TRUE(o && o->getComponent<InputField>()) << path;
            o->getComponent<InputField>()->setText(words);
        }
        std::string scene() { return world->scenes().activeName(); }
    };

  protected:
    void TearDown() override {
        for (auto it = games_.rbegin(); it != games_.rend(); ++it) {
            (*it)->services.reset();
            (*it)->world.reset();
            std::error_code ec;
            std::filesystem::remove_all((*it)->folder, ec);
        }
    }

    // A game started on the login scene.
    Game& startGame() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto g = std::make_unique<Game>();
        g->folder = std::filesystem::temp_directory_path() /
                    ("hh-lobby-" + std::string(info->name()) + "-" + std::to_string(getpid()) +
                     "-" + std::to_string(games_.size()));
        std::filesystem::remove_all(g->folder);
        std::filesystem::create_directories(g->folder);
        WorldOptions o;
        o.name = "lobby" + std::to_string(games_.size());
        o.dataFolder = g->folder / "data";
        o.preferencesFile = g->folder / "prefs.json";
        o.randomSeed = 7 + games_.size();
        g->world = std::make_unique<World>(o);
        World& w = *g->world;
        registerGameComponents(w.componentTypes());
        ContentLibrary library;
        std::string why;
        EXPECT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        library.loadInto(w, HH_CONTENT_DIR);
        // The first game takes free ports; every later one is started on the same ports, finds
        // the first game's services there and uses them.
        EmbeddedServices::Ports ports{0, 0, 0, 0};
        if (!games_.empty()) ports = games_.front()->services->ports();
        g->services = std::make_unique<EmbeddedServices>(w, ports);
        EXPECT_TRUE(g->services->start(why)) << why;
        w.service<RealtimeService>().configure({},
                                               std::make_unique<RecordingTransport>(g->received));
        w.scenes().load("Login");
        games_.push_back(std::move(g));
        Game& game = *games_.back();
        runFrames(2);
        return game;
    }

    // Signs the game in as its device and connects it to the first room server.
    void enterLobby(Game& g) {
        ASSERT_TRUE(runUntil([&] { return g.shown("Canvas/SignInDialog"); }));
        g.press("Canvas/SignInDialog/Frame/DeviceButton");
        UpdateVersionManager* v = g.w().findFirst<UpdateVersionManager>(true);
        ASSERT_TRUE(runUntil([&] { return v->tdsUser.has_value(); }));
        g.press("Canvas/Login/Server1");
        ASSERT_TRUE(runUntil([&] { return g.shown("Canvas/Lobby/SelectionPanel"); }));
    }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i)
            for (auto& g : games_)
                if (g->world) g->world->runFrame(1.0 / 60);
    }

    // Runs every game's frames until `done` holds; false after a minute without it (a busy
    // sanitizer run is slow).
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                for (auto& g : games_)
                    for (const auto& line : g->world->log().lines())
                        ADD_FAILURE() << g->world->name() << ": " << line.text;
                return false;
            }
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::unique_ptr<Game>> games_;
};

}  // namespace hh::test
