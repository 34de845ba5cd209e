#pragma once

#include <string>
#include <vector>

#include "LevelPack.h"

namespace hh {
class World;
}
namespace hh::editor {
class EditorLevel;
}

namespace hh::customlevel {

// Reads the two layer files into `level` (empty, with the palette's templates added) by the
// editor's own loader, and holds them to the editor's damage rules: a length prefix that does not
// parse or claims too much, bytes after the string, text that is not UTF-8, and any entry the
// loader skipped, refused or cut (unknown templates and counted kinds over their limit included)
// make the files Damaged. The editor keeps what it can of such files; a room plays none of them,
// since every member must build the same level. A level without a start point is NoStart.
Refusal loadCheckedLevel(const LayerFiles& files, editor::EditorLevel& level,
                         std::string* detail = nullptr);

// The same check on a level of its own, with the palette installed in `world`.
Refusal checkLevelFiles(World& world, const LayerFiles& files, std::string* detail = nullptr);

// Makes `level` know the templates of the editor's palette, as installed in `world`; false when
// the editor's content is not there.
bool addPalette(World& world, editor::EditorLevel& level);
void addPalette(editor::EditorLevel& level, const std::vector<std::string>& palette);

}  // namespace hh::customlevel
