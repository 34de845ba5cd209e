/*
 * Gives the interface tests a small World with a screen, a canvas and touch input, and helpers to
 * fill and drive it. Panels and buttons hang from the canvas unless a parent is given, and pointer
 * events wait in the input until a frame is run.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/core/JsonContent.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiImage.h"

namespace hh::test {

// A 1920 × 1080 screen (one reference pixel per pixel) with one screen canvas.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        // Registered before a test builds objects from JSON, where components are named by their
        // type.
        registerUiComponents(world.componentTypes());
        world.service<Screen>().setSize(1920, 1080);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    GameObject& panel(const std::string& name, std::string_view anchor, Vec2 pos, Vec2 size,
                      GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchorPreset(anchor);
        rt.setAnchoredPosition(pos);
        rt.setSizeDelta(size);
        // The image gives the panel something to touch: a button whose image is disabled gets no
        // click.
        o.addComponent<UiImage>();
        return o;
    }
    Button& button(const std::string& name, Vec2 centre, Vec2 size = {200, 100},
                   GameObject* parent = nullptr) {
        // Anchored at the bottom left, so the centre given is also the screen position and a test
        // can tap the same numbers.
        GameObject& o = panel(name, "bottom-left", centre, size, parent);
        return o.addComponent<Button>();
    }
    // A touch through the World's input, as the window backend delivers it.
    void tap(Vec2 p, int64_t source = 1) {
        input.pointerDown(source, p);
        input.pointerUp(source, p);
        // Press and release are both queued before the first frame. The second frame lets whatever
        // follows from them finish before the test looks.
        world.runFrame(1.0 / 60);
        world.runFrame(1.0 / 60);
    }
    void frame() { world.runFrame(1.0 / 60); }

    // Declared first, because the references below are taken from it as the members are
    // initialised.
    World world{WorldOptions::temporary()};
    Input& input = world.service<Input>();
    EventSystem& events = world.service<EventSystem>();
    GameObject* canvas = nullptr;
};

}  // namespace hh::test
