#pragma once

// A small level as a player makes it in the editor, on the editor's shipped palette: a start
// point on a ground wall, a gap, a grabbable wall, a moving wall, a turned wind zone, a scaled
// fire, two respawn points and an end point.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/model/EditorLevel.h"
#include "editor/model/LengthPrefixedText.h"
#include "editor/model/LevelFiles.h"
#include "editor/scene/EditorContent.h"
#include "room/customlevel/LevelPack.h"

namespace hh::test {

inline std::vector<std::string> shippedPalette() {
    std::vector<std::string> names;
    std::string why;
    EXPECT_TRUE(editor::readPaletteTemplates(HH_CONTENT_DIR, names, &why)) << why;
    return names;
}

inline void fillSampleLevel(editor::EditorLevel& level) {
    for (const std::string& name : shippedPalette()) level.addTemplate(name);
    for (int x = 0; x < 30; ++x)
        if (x < 12 || x > 14) level.create(1, x, 2, "100Rock");
    level.create(0, 2, 3, "008Flag");
    level.create(0, 8, 3, "010Save");
    level.create(0, 20, 3, "010Save");
    level.create(0, 27, 3, "009Goal");
    level.create(0, 16, 6, "006Wind");
    level.record(0, 16, 6)->datas[1] = 45;  // turned 45 degrees
    level.create(1, 18, 3, "104Fire");
    level.record(1, 18, 3)->datas[1] = 2;  // twice the size
    for (int y = 3; y < 8; ++y) level.create(1, 29, y, "101Grab");
    // A pass-through wall moving up 3 cells at speed 1.
    level.create(1, 13, 5, "102Pass");
    auto& moving = level.record(1, 13, 5)->datas;
    moving[0] = 0;
    moving[1] = 0;
    moving[2] = 3;
    moving[3] = 1;
}

// The two layer files of the sample, as the editor's save writes them.
inline customlevel::LayerFiles sampleFiles() {
    editor::EditorLevel level;
    fillSampleLevel(level);
    return {editor::encodeLengthPrefixed(level.saveText(0)),
            editor::encodeLengthPrefixed(level.saveText(1))};
}

}  // namespace hh::test
