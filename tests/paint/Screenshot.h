/*
 * Collects a World's picture and then its UI into one draw list, draws that list into an offscreen
 * target of the Screen's size, saves it as a PNG and returns the pixels. The append order matters,
 * as the UI follows the world in the list.
 */
#pragma once

// A World's screen drawn offscreen with SDL's software renderer into a PNG file, for review.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"

namespace hh::test {

inline Image shootScreen(World& w, const std::string& file) {
    DrawList list;
    list.screen = w.service<Screen>().size();
    appendWorldDrawList(w, list);
    appendUiDrawList(w, list);
    std::string error;
    auto target = OffscreenTarget::create(w.service<Screen>().width(), w.service<Screen>().height(),
                                          findCjkFont(), w.log(), &error);
    EXPECT_NE(target, nullptr) << error;
    // EXPECT_NE records the failure but lets the function go on, so this return keeps a null
    // target from being used.
    if (!target) return {};
    target->draw(list);
    EXPECT_TRUE(target->savePng(file, &error)) << error;
    return target->readImage();
}

}  // namespace hh::test
