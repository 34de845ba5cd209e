#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ItemArt.h"
#include "ItemSprites.h"
#include "WallPieces.h"
#include "editor/model/EditorLevel.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class GameObject;
class Transform;
class World;
}  // namespace hh

namespace hh::editor {

// How a placed item stands: its z rotation in degrees and its local scale.
struct ItemPose {
    float eulerZ = 0;
    Vec3 scale{1, 1, 1};
};

// The placed items of the editor's grid as the player sees them. An item is kept as data (its
// pose and, for a wall, the tiling piece it shows) and drawn from it by a pool of sprites over the
// cells in view, so a full level costs no scene objects. An item gets an object of its own, made
// from its template, only when something asks for one (the selection, the attribute panel); the
// object then stands for the item until the item is removed.
class GridItems final : public ItemHost {
  public:
    using ObjectGrid = std::array<std::vector<Ref<GameObject>>, kLayerCount>;

    GridItems(const EditorLevel& level, ObjectGrid& objects);

    // Where objects and sprites go; before anything is placed.
    void setUp(World& world, Transform* parent);

    bool makeItem(int layer, int x, int y, const std::string& name) override;
    void removeItem(int layer, int x, int y) override;
    void receiveRecord(int layer, int x, int y, const SlotValues& datas) override;

    // The item's object, made when it has none yet; null for an empty cell.
    GameObject* object(int layer, int x, int y);
    GameObject* existingObject(int layer, int x, int y) const;
    ItemPose pose(int layer, int x, int y) const;

    // Runs what a newly placed item does in its first frame (rotation and scale from its record)
    // and re-tiles the walls around every cell that changed.
    void settle();
    // Shows the items of the cells that overlap the world rectangle [low, high].
    void draw(Vec2 low, Vec2 high);

  private:
    enum Flags : uint8_t {
        kStarting = 1,   // placed, its first frame not yet run
        kReceived = 2,   // its data copy was filled from its record since it was placed
        kRetile = 4,     // its tiling piece is to be checked again
        kHasObject = 8,  // an object stands for it
    };
    struct Look {
        float eulerZ = 0;
        float scale = 1;
        TileLook tile;
        uint8_t flags = 0;
    };
    static size_t index(int x, int y) { return static_cast<size_t>(x) * kGridSize + y; }
    const ItemArt* artOf(int templateIndex);
    bool canMake(int templateIndex);
    void markRetile(int layer, int x, int y);
    void firstFrame(int layer, int x, int y);
    void retile(int layer, int x, int y);
    void showTile(GameObject& item, const ItemArt& art, const TileLook& tile);
    const std::string& spriteOf(const ItemArt& art, const TileLook& tile) const;
    void drawCell(int layer, int x, int y);

    const EditorLevel& level_;
    ObjectGrid& objects_;
    World* world_ = nullptr;
    Ref<GameObject> parent_;
    Ref<GameObject> prototypes_;  // an inactive holder for the template instances art is read from
    std::array<std::vector<Look>, kLayerCount> looks_;
    std::vector<std::optional<ItemArt>> arts_;  // by template index
    std::vector<int8_t> makeable_;              // by template index: -1 unknown, 0 no, 1 yes
    std::vector<uint32_t> starting_;            // layer * cells + index
    std::vector<uint32_t> retiling_;
    std::array<std::vector<uint32_t>, kLayerCount> large_;  // cells whose item reaches beyond it
    ItemSprites sprites_;
    uint64_t version_ = 1;  // bumped by every change the picture shows
    uint64_t drawnVersion_ = 0;
    Vec2 drawnLow_, drawnHigh_;
};

}  // namespace hh::editor
