#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class GameObject;
class SpriteRenderer;
class Transform;
class World;
}  // namespace hh

namespace hh::editor {

struct ItemPartArt;

// A pool of sprite objects that shows any number of item pictures in one frame: each shown item
// takes the next slot (an object with a sprite, and a child for its decoration), and the slots
// left over are hidden. The slots are ordinary sprites, drawn with the rest of the World.
class ItemSprites {
  public:
    void setUp(World& world, Transform& parent);

    void begin();
    // One item at a world position with its rotation and scale; `decoration` (with its sprite)
    // when it shows one.
    void show(const ItemPartArt& body, const std::string& sprite, Vec2 position, float eulerZ,
              Vec3 scale, const ItemPartArt* decoration = nullptr,
              const std::string* decorationSprite = nullptr);
    void end();

    size_t shown() const { return used_; }

  private:
    struct Slot {
        Ref<SpriteRenderer> body;
        Ref<SpriteRenderer> decoration;
    };
    Slot& slot(size_t i);

    World* world_ = nullptr;
    Ref<GameObject> root_;
    std::vector<Slot> slots_;
    size_t used_ = 0;
    size_t usedBefore_ = 0;
};

}  // namespace hh::editor
