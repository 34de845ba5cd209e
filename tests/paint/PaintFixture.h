#pragma once

// The "Paint" scene of the shipped content in a World of its own, on a 1920 x 1080 screen,
// driven through its own buttons and the pointer as a player drives it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CanvasPointer.h"
#include "app/registry/GameComponents.h"
#include "lobby/LoginButton.h"
#include "lobby/paint/PaintableTexture.h"
#include "lobby/paint/Tools.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/image/Png.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiText.h"

namespace hh::test {

class PaintFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = std::make_unique<World>(WorldOptions::temporary("paint"));
        registerGameComponents(world_->componentTypes());
        ContentLibrary library;
        std::string why;
        ASSERT_TRUE(library.readProject(HH_CONTENT_DIR, &why)) << why;
        library.loadInto(*world_, HH_CONTENT_DIR);
        world_->service<Screen>().setSize(1920, 1080);
        world_->service<Input>();
        world_->service<EventSystem>();
        loadPaint();
    }
    void TearDown() override { world_.reset(); }

    // The scene is built at the end of a frame and started at the beginning of the next.
    void loadPaint() {
        world_->scenes().load("Paint");
        world_->runFrames(2, 1.0 / 60);
    }
    World& world() { return *world_; }
    GameObject* object(const std::string& path) { return world_->find(path); }
    bool shown(const std::string& path) {
        GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    void press(const std::string& path) {
        GameObject* o = object(path);
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        auto* b = o->getComponent<LoginButton>();
        ASSERT_TRUE(b) << path;
        // Every binding of the button, as a click runs them all.
        for (auto* binding : o->getComponents<LoginButton>()) binding->press();
        world_->runFrame(1.0 / 60);
    }
    std::string textOf(const std::string& path) {
        GameObject* o = object(path);
        auto* t = o ? o->getComponentInChildren<UiText>(true) : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    Tools& tools() { return *world_->findFirst<Tools>(true); }
    PaintableTexture& model() { return *world_->findFirst<PaintableTexture>(true); }
    const Image& picture() { return model().picture(); }

    void drag(const std::vector<std::pair<int, int>>& pixels) {
        dragOnCanvas(*world_, pixels, [this] { world_->runFrame(1.0 / 60); });
    }
    void tap(int x, int y) { drag({{x, y}}); }
    void dismissGreeting() {
        if (shown("Canvas/NoticeforGHS")) press("Canvas/NoticeforGHS/Frame/Button0");
    }

    // The look files in the data folder, by name.
    std::vector<std::string> lookFiles() {
        std::vector<std::string> names;
        for (const auto& p : world_->dataFolder().list(".png")) names.push_back(p.filename());
        return names;
    }
    std::optional<Image> fileImage(const std::string& name) {
        auto bytes = world_->dataFolder().read(name);
        if (!bytes) return std::nullopt;
        return decodePng(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()),
                                                  bytes->size()));
    }

    std::unique_ptr<World> world_;
};

}  // namespace hh::test
