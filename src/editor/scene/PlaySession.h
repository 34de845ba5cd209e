#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class GameObject;
class World;
}  // namespace hh

namespace hh::editor {

class Drawing;

// One test play of the level being edited: the play objects with a level board, the local
// player's pair of characters at the start point, and what play changes in the World (camera,
// physics step, time scale, collision matrix) put back as it was when play ends.
class PlaySession {
  public:
    // Builds the level; false (with a log line) when it cannot be played.
    bool start(Drawing& drawing);
    // Once a frame while playing: brings the characters in as soon as the room allows it.
    void update();
    void stop();
    bool running() const { return root_.get() != nullptr; }
    GameObject* root() const { return root_.get(); }
    // The local player's pair, once it stands in the level.
    GameObject* character() const { return character_.get(); }

    static constexpr const char* kBoardTemplate = "EditorPlayBoard";

  private:
    struct SavedWorld {
        Vec3 cameraPosition;
        float cameraSize = 5;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        std::array<std::bitset<32>, 32> collisions;
    };
    void spawn();
    void save(Drawing& drawing);
    void restore();

    World* world_ = nullptr;
    Drawing* drawing_ = nullptr;
    Ref<GameObject> root_;
    Ref<GameObject> character_;
    bool spawned_ = false;
    std::optional<SavedWorld> saved_;  // what play changes, while it runs
};

}  // namespace hh::editor
