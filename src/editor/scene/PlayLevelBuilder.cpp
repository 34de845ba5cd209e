/*
 * Builds the playable form of an edited level: a root object with a start point and tagged box
 * colliders. It first looks for the start item and gives up without one. Then it visits the items
 * layer by layer, setting still walls aside and giving the other kinds that have a part in play
 * their box at once, under a moving wrapper when the record asks for motion. Last, the walls are
 * merged into row boxes and a Dead strip is added. Pictures and poses come through the optional
 * callbacks in PlayItems.
 */
#include "PlayLevelBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Drawing.h"
#include "MovingItem.h"
#include "editor/model/EditorGrid.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"

namespace hh::editor {

namespace {

constexpr int kEffectsLayer = 11;
constexpr int kGroundLayer = 16;
constexpr int kZonesLayer = 17;
constexpr int kRayOnlyLayer = 22;

// By default a part is a trigger on the zones layer, so partFor spells out only what differs. An
// empty tag leaves the new object's tag untouched.
struct PlayPart {
    std::string tag;
    int layer = kZonesLayer;
    bool trigger = true;
};

// What an item of `kind` becomes in play; none for kinds that only decorate.
std::optional<PlayPart> partFor(std::string_view kind, const SlotValues& slots) {
    const bool firstSlotOn = slots[0] == 0;  // toggles store 0 for on
    if (kind == "000") return PlayPart{"Dizz"};
    if (kind == "001") return PlayPart{"Frequency"};
    if (kind == "002") return PlayPart{"", kRayOnlyLayer};
    if (kind == "004") return firstSlotOn ? std::optional(PlayPart{"Gravity"}) : std::nullopt;
    if (kind == "005") return PlayPart{firstSlotOn ? "NoJump" : "InfiniteJump"};
    if (kind == "006") return PlayPart{"Feng"};
    if (kind == "007") return PlayPart{"Health"};
    if (kind == "009") return PlayPart{"Arrived"};
    if (kind == "010") return PlayPart{"Respawn"};
    if (kind == "104") return PlayPart{"Fire", kEffectsLayer};
    if (kind == "105") return PlayPart{"Ice"};
    if (kind == "106") return PlayPart{"Elec", kEffectsLayer};
    if (kind == "107") return PlayPart{"Mushroom"};
    if (kind == "108") return PlayPart{"Dead", kGroundLayer, false};
    return std::nullopt;
}

// \"102\" is neither here nor in partFor, so it gets no box and is only passed to `look`.
bool isSolidWall(std::string_view kind) {
    return kind == "100" || kind == "101" || kind == "103";
}

// `centre` is in the parent's frame: the root's for still items, the turning child's for moving
// ones.
GameObject& makeBox(World& world, Transform& parent, const std::string& name, const PlayPart& part,
                    Vec2 centre, Vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    o.setLayer(part.layer);
    if (!part.tag.empty()) o.setTag(part.tag);
    o.transform().setLocalPosition(Vec3{centre.x, centre.y, 0});
    auto& box = o.addComponent<BoxCollider2D>();
    box.setSize(size);
    box.setTrigger(part.trigger);
    return o;
}

}  // namespace

GameObject* buildPlayLevel(Drawing& drawing) {
    PlayItems items;
    // Holding `drawing` by reference is enough, because the callback is used only while the build
    // runs.
    items.poseOf = [&drawing](int layer, int x, int y) -> std::optional<ItemPose> {
        return drawing.itemPose(layer, x, y);
    };
    return buildPlayLevel(drawing.world(), drawing.level(), items);
}

GameObject* buildPlayLevel(World& world, const EditorLevel& level, const PlayItems& items) {
    // Searched on layer 0 alone and before any object is made, so a level without a start adds
    // nothing to the world. With several starts the first one visited counts.
    std::optional<Cell> start;
    level.forEachItem(0, [&](int x, int y, std::string_view name) {
        if (kindOf(name) == "008" && !start) start = Cell{x, y};
    });
    if (!start) {
        world.log().warning("缺少起点");
        return nullptr;
    }
    GameObject& root = world.createObject("PlayLevel");
    GameObject& startPoint = world.createObject("StartPoint", &root.transform());
    const CellCentre at = cellCentre(start->x, start->y);
    startPoint.transform().setPosition(Vec3{at.x, at.y, 0});

    // Walls of one template next to each other on a row become one box: rows by y, then x.
    std::map<std::pair<int, int>, std::string> walls;
    const SlotValues freshSlots = filledSlots(1);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        level.forEachItem(layer, [&](int x, int y, std::string_view name) {
            const std::string kind(kindOf(name));
            const GridAttribute* record = level.record(layer, x, y);
            const SlotValues& slots = record ? record->datas : freshSlots;
            const std::optional<Motion> motion = motionOf(kind, slots);
            const CellCentre c = cellCentre(x, y);
            // Still walls are only collected here, as a row can be merged only once its neighbours
            // are known; each cell is still passed to `look` by itself. A moving wall goes on
            // below, since it needs its own wrapper.
            if (isSolidWall(kind) && !motion) {
                // The key has no layer, so walls on the same cell in two layers share one box,
                // named after the later layer's.
                walls[{y, x}] = std::string(name);
                if (items.look) items.look(layer, x, y, name, root.transform(), {c.x, c.y, 0});
                return;
            }
            // A solid wall that gets this far is a moving one. It and the carrier \"111\" become
            // solid ground boxes instead of triggers.
            std::optional<PlayPart> part =
                isSolidWall(kind) || kind == "111"
                    ? PlayPart{kind == "101" ? "Gou" : "", kGroundLayer, false}
                    : partFor(kind, slots);
            // An item without a part goes on when there is a `look`, because its picture may still
            // need the moving wrapper.
            if (!part && !items.look) return;
            // A moving grabbable part is one the hook finds by name on its moving object.
            if (part && motion && part->tag == "Gou") part->tag = "MoveOBJ";
            Transform* parent = &root.transform();
            Vec2 at{c.x, c.y};
            if (motion) {
                parent = &makeMovingWrapper(world, root.transform(), layer, x, y, *motion);
                // The wrapper already stands at the cell centre, so inside it the item sits at the
                // origin.
                at = {};
            }
            if (items.look) items.look(layer, x, y, name, *parent, {at.x, at.y, 0});
            if (!part) return;
            // The carrier is `count` cells wide, reaching right from its cell.
            const int cells = kind == "111" ? std::max(1, std::abs(slots[0])) : 1;
            // For 3 cells the centre moves right by (3 - 1) / 2 = 1 cell, which keeps the left
            // edge on the item's own cell.
            const float width = static_cast<float>(cells) * kCellSize;
            GameObject& o = makeBox(world, *parent, std::string(name) + "_" + cellKey(x, y), *part,
                                    {at.x + (width - kCellSize) / 2, at.y}, {width, kCellSize});
            // The pose turns and scales the box about its own centre, which for a wide carrier is
            // the shifted one.
            if (const std::optional<ItemPose> pose =
                    items.poseOf ? items.poseOf(layer, x, y) : std::nullopt) {
                o.transform().setLocalEulerZ(pose->eulerZ);
                o.transform().setLocalScale(pose->scale);
            }
            // The extra box goes one cell above, under the root, so the item's pose does not
            // affect it. \"009\" has no move set, so the cell centre is its place in play.
            if (kind == "009")
                makeBox(world, root.transform(), "OutGame_" + cellKey(x, y), {"OutGame"},
                        {c.x, c.y + kCellSize}, {kCellSize, kCellSize});
        });
    }
    for (auto it = walls.begin(); it != walls.end();) {
        const auto [y, x0] = it->first;
        const std::string name = it->second;
        int x1 = x0;
        auto next = std::next(it);
        // A gap, a new row or another template name ends the run. Walls of one name at x = 4, 5, 6
        // and 8 of a row give one box of 3 cells and one of 1.
        while (next != walls.end() && next->first == std::pair{y, x1 + 1} && next->second == name) {
            ++x1;
            ++next;
        }
        const int cells = x1 - x0 + 1;
        const CellCentre left = cellCentre(x0, y);
        const float width = static_cast<float>(cells) * kCellSize;
        PlayPart wall{kindOf(name) == "101" ? "Gou" : "", kGroundLayer, false};
        // left.x is the centre of the first cell: half a cell back is the run's left edge, and
        // half the width on from there is the middle of the box.
        makeBox(world, root.transform(), name + "_" + cellKey(x0, y), wall,
                {left.x - kCellSize / 2 + width / 2, left.y}, {width, kCellSize});
        it = next;
    }
    const float extent = kGridSize * kCellSize;
    // Covers y from -3 to -1 and reaches 4 units beyond both x = 0 and x = extent.
    makeBox(world, root.transform(), "DeadStrip", {"Dead"}, {extent / 2, -2}, {extent + 8, 2});
    return &root;
}

}  // namespace hh::editor
