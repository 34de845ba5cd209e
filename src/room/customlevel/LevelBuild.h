#pragma once

namespace hh {
class GameObject;
class World;
}  // namespace hh
namespace hh::editor {
class EditorLevel;
}

namespace hh::customlevel {

class LevelLook;

// Builds a checked level into `world` as the editor's test tool plays it (its builder), shown as
// the editor shows it: the standing items by `look`, each moving item by an instance of its
// editor template that moves with it (same sprites, and through their records the same turns
// and sizes). The root object "PlayLevel", or null when the level has no start point.
GameObject* buildLevel(World& world, const editor::EditorLevel& level, LevelLook& look);

}  // namespace hh::customlevel
