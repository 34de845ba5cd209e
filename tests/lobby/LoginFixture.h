#pragma once

// The "Login" scene of the shipped content in a World of its own, against the embedded
// services on loopback (real HTTP and UDP, free ports), with storage that outlives the World
// so a restart can be played.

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
#include "lobby/LoginButton.h"
#include "lobby/NetworkManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/InputField.h"

namespace hh::test {

class LoginFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh-login-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        services_.reset();  // they act on the World until they are gone
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A game start: a fresh World on the same storage, its own services on free ports.
    void startGame() {
        services_.reset();
        world_.reset();
        WorldOptions o;
        o.name = "login";
        o.dataFolder = folder_ / "data";
        o.preferencesFile = folder_ / "prefs.json";
        world_ = std::make_unique<World>(o);
        registerGameComponents(world_->componentTypes());
        ContentLibrary library;
        std::string why;
        ASSERT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        library.loadInto(*world_, HH_CONTENT_DIR);
        services_ =
            std::make_unique<EmbeddedServices>(*world_, EmbeddedServices::Ports{0, 0, 0, 0});
        ASSERT_TRUE(services_->start(why)) << why;
        loadLogin();
    }
    // The scene is built at the end of a frame and started at the beginning of the next.
    void loadLogin() {
        world_->scenes().load("Login");
        world_->runFrames(2, 1.0 / 60);
    }
    // Ends the game as closing the window does.
    void quitGame() {
        world_->applicationQuit();
        services_.reset();
        world_.reset();
    }

    // Runs frames until `done` holds (the services answer on other threads); false after a
    // minute without it.
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                for (const auto& line : world_->log().lines()) ADD_FAILURE() << line.text;
                return false;
            }
            world_->runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    World& world() { return *world_; }
    size_t countLines(const std::string& text) {
        size_t n = 0;
        for (const auto& line : world_->log().lines()) n += line.text == text;
        return n;
    }
    NetworkManager& manager() { return *world_->findFirst<NetworkManager>(true); }
    UpdateVersionManager& versions() { return *world_->findFirst<UpdateVersionManager>(true); }
    GameObject* object(const char* path) { return world_->find(path); }
    bool shown(const char* path) {
        GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    void press(const char* path) {
        GameObject* o = object(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->getComponent<LoginButton>()->press()) << path;
    }
    net::RealtimeClient& client() { return world_->service<RealtimeService>().client(); }
    const net::Value* property(const char* key) {
        const auto& p = client().localPlayerProperties();
        auto it = p.find(key);
        return it == p.end() ? nullptr : &it->second;
    }
    // A first start ends in the sign-in dialog; one click signs in as this device.
    void signInWithOneClick() {
        ASSERT_TRUE(runUntil([&] { return shown("Canvas/SignInDialog"); }));
        press("Canvas/SignInDialog/Frame/DeviceButton");
        ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    }

    std::filesystem::path folder_;
    std::unique_ptr<World> world_;
    std::unique_ptr<EmbeddedServices> services_;
};

}  // namespace hh::test
