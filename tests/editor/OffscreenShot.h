#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"

namespace hh::editor::testing {

// What the World shows, drawn offscreen at 1920 x 1080 and written as a PNG for review
// (`variable` names the file when set, otherwise `file` in the test's working folder).
inline Image renderToPng(World& world, const char* variable, const std::string& file) {
    DrawList list;
    list.screen = world.service<Screen>().size();
    appendWorldDrawList(world, list);
    appendUiDrawList(world, list);
    std::string error;
    auto target = OffscreenTarget::create(1920, 1080, findCjkFont(), world.log(), &error);
    EXPECT_NE(target, nullptr) << error;
    if (!target) return {};
    target->draw(list);
    const char* named = std::getenv(variable);
    EXPECT_TRUE(target->savePng(named ? named : file, &error)) << error;
    return target->readImage();
}

}  // namespace hh::editor::testing
