#pragma once

// Games of one machine in a level's room on the embedded services (real UDP on loopback).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app/localroom/LocalRoom.h"
#include "app/registry/GameComponents.h"
#include "character/model/PlayerController.h"
#include "chat/ChatGui.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TextAssets.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiText.h"
#include "room/board/UIManager.h"

namespace hh::test {

struct Game {
    explicit Game(const char* name) : world(WorldOptions::temporary(name)) {
        registerGameComponents(world.componentTypes());
        world.service<EventSystem>();
        ContentLibrary library;
        std::string why;
        EXPECT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        world.service<TextAssets>().loadFolder(std::string(HH_CONTENT_DIR) + "/text");
        library.loadInto(world, HH_CONTENT_DIR);
        world.service<AnimationLibrary>().loadFolder(std::string(HH_CONTENT_DIR) + "/anim");
    }
    ChatGui* chat() { return world.findFirst<ChatGui>(); }
    std::string panelText() {
        ChatGui* gui = chat();
        return gui && gui->CurrentChannelText ? gui->CurrentChannelText->text() : "";
    }
    PlayerController* other() {
        UIManager* board = UIManager::Instance(world);
        if (!board) return nullptr;
        for (auto& ref : board->AllPlayers)
            if (PlayerController* pc = ref.get();
                pc && pc->IsBenti && pc != board->FirstPlayer.get() && pc->activated())
                return pc;
        return nullptr;
    }
    // How many log lines hold `words`.
    size_t logged(const std::string& words) {
        size_t n = 0;
        for (const auto& line : world.log().lines())
            n += line.text.find(words) != std::string::npos;
        return n;
    }
    World world;
};

// Runs every game's frames until `done`. A wait that ends as soon as `done` holds; the bound is
// only there so a broken build cannot hang, and is generous because sanitizer builds on a busy
// machine run many times slower.
inline bool runUntil(std::vector<Game*> games, const std::function<bool()>& done,
                     int seconds = 60) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        for (Game* g : games) g->world.runFrame(1.0 / 60);
    return done();
}

}  // namespace hh::test
