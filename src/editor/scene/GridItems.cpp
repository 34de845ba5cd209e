/*
 * Keeps placed items as light per-cell looks and draws them without objects until one is asked
 * for. makeItem and removeItem change a cell and queue work, and settle() works the queues off:
 * start poses first, then the tile pieces of walls. draw() shows the cells in view, while object()
 * replaces a look by a real object that shows itself. Which template and record a cell has is read
 * from level_ and not written here, so the caller must update the level before settle() runs.
 * Changes to what is shown raise version_, which tells draw() that its last layout is out of date.
 */
#include "GridItems.h"

#include <algorithm>
#include <cmath>

#include "GridData_Obj.h"
#include "SpriteSwitch.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

constexpr size_t kCells = static_cast<size_t>(kGridSize) * kGridSize;
// Cells looked at beyond the view on each side: a turned item reaches a little past its cell,
// and the camera may still move after the picture was laid out for the frame.
constexpr int kViewMargin = 2;

// One number for layer and cell, taken apart again in settle(). With a grid of 256, cell (2, 3)
// has index 2 * 256 + 3 = 515, and on layer 1 it packs to 65536 + 515 = 66051.
uint32_t packCell(int layer, size_t index) {
    return static_cast<uint32_t>(static_cast<size_t>(layer) * kCells + index);
}

}  // namespace

GridItems::GridItems(const EditorLevel& level, ObjectGrid& objects)
    : level_(level), objects_(objects) {
    for (auto& layer : looks_) layer.resize(kCells);
}

// Has to run before items can be made: without a world, canMake and artOf refuse.
void GridItems::setUp(World& world, Transform* parent) {
    world_ = &world;
    GameObject& holder = parent ? parent->gameObject() : world.createObject("Items");
    parent_ = &holder;
    GameObject& prototypes = world.createObject("ItemPrototypes", &holder.transform());
    // Switched off before an instance is placed below it, so that prototypes are inactive from the
    // beginning.
    prototypes.setActive(false);
    prototypes_ = &prototypes;
    sprites_.setUp(world, holder.transform());
}

// Reads a template's look once and caches it by template index, so the order of the level's
// template list must stay fixed. A template that cannot be instantiated is cached as an empty
// ItemArt and not tried again. Ask again rather than keep the pointer, as a later call may grow
// arts_.
const ItemArt* GridItems::artOf(int templateIndex) {
    if (templateIndex < 0 || !world_ || !prototypes_) return nullptr;
    if (arts_.size() <= static_cast<size_t>(templateIndex)) arts_.resize(templateIndex + 1);
    std::optional<ItemArt>& art = arts_[templateIndex];
    if (!art) {
        // An instance that never becomes active: nothing of it runs, it only shows its parts.
        const std::string& name = level_.templates()[templateIndex];
        GameObject* prototype =
            world_->templates().instantiateKeepingPose(name, &prototypes_->transform());
        art = prototype ? readItemArt(*prototype) : ItemArt{};
        if (prototype) prototype->destroy();
    }
    return &*art;
}

bool GridItems::canMake(int templateIndex) {
    if (templateIndex < 0 || !world_) return false;
    if (makeable_.size() <= static_cast<size_t>(templateIndex))
        makeable_.resize(templateIndex + 1, -1);
    // -1 stands for not looked up yet, 0 for missing, 1 for present. The lookup happens once, but
    // the warning is repeated on each attempt with a missing template.
    int8_t& known = makeable_[templateIndex];
    if (known < 0) known = world_->templates().has(level_.templates()[templateIndex]) ? 1 : 0;
    if (!known) world_->log().warning("找不到模板: " + level_.templates()[templateIndex]);
    return known == 1;
}

// Expects a valid layer and cell. It does not touch objects_, so an occupied cell must go through
// removeItem first.
bool GridItems::makeItem(int layer, int x, int y, const std::string& name) {
    const int templateIndex = level_.nameIndex(name);
    if (!canMake(templateIndex)) return false;
    const size_t i = index(x, y);
    const ItemArt* art = artOf(templateIndex);
    Look& look = looks_[layer][i];
    // The bit says that the cell is already in retiling_; losing it in the reset would queue the
    // cell twice.
    const uint8_t retile = look.flags & kRetile;
    look = Look{};
    look.scale = art ? art->body.localScale.x : 1;
    look.flags = kStarting | retile;
    starting_.push_back(packCell(layer, i));
    markRetile(layer, x, y);
    // The neighbours' pieces depend on this cell, so they are chosen again as well; markRetile
    // ignores positions outside the grid.
    for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
        markRetile(layer, x + dx, y + dy);
    ++version_;
    return true;
}

void GridItems::removeItem(int layer, int x, int y) {
    const size_t i = index(x, y);
    Ref<GameObject>& cell = objects_[layer][i];
    if (GameObject* item = cell.get()) item->destroy();
    cell = nullptr;
    Look& look = looks_[layer][i];
    const uint8_t retile = look.flags & kRetile;
    // The starting bit goes with the reset, so an entry left in starting_ is skipped by
    // firstFrame.
    look = Look{};
    look.flags = retile;
    for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
        markRetile(layer, x + dx, y + dy);
    ++version_;
}

// An object holds its own copy of the values and gets them here. A cell without one gets just a
// flag, because firstFrame and object() read the values from level_ when they need them.
void GridItems::receiveRecord(int layer, int x, int y, const SlotValues& datas) {
    const size_t i = index(x, y);
    if (GameObject* item = objects_[layer][i].get()) {
        if (auto* data = item->getComponent<GridData_Obj>())
            data->datas.assign(datas.begin(), datas.end());
        return;
    }
    looks_[layer][i].flags |= kReceived;
}

// The flag keeps a cell from being queued again before settle() has cleared it.
void GridItems::markRetile(int layer, int x, int y) {
    if (!isInGrid(x, y)) return;
    const size_t i = index(x, y);
    Look& look = looks_[layer][i];
    if (look.flags & kRetile) return;
    look.flags |= kRetile;
    retiling_.push_back(packCell(layer, i));
}

GameObject* GridItems::existingObject(int layer, int x, int y) const {
    if (!isLayer(layer) || !isInGrid(x, y)) return nullptr;
    return objects_[layer][index(x, y)].get();
}

GameObject* GridItems::object(int layer, int x, int y) {
    if (GameObject* existing = existingObject(layer, x, y)) return existing;
    const int templateIndex = level_.templateIndexAt(layer, x, y);
    if (templateIndex < 0 || !world_) return nullptr;
    const std::string& name = level_.templates()[templateIndex];
    const CellCentre centre = cellCentre(x, y);
    Transform* parent = parent_ ? &parent_->transform() : nullptr;
    GameObject* item = world_->templates().instantiate(name, {centre.x, centre.y, 0}, 0, parent);
    if (!item) return nullptr;
    const size_t i = index(x, y);
    Look& look = looks_[layer][i];
    item->setName(name);
    item->transform().setPosition(Vec3{centre.x, centre.y, 0});
    auto* data = item->getComponent<GridData_Obj>();
    if (!data) data = &item->addComponent<GridData_Obj>();
    data->kindId = std::string(kindOf(name));
    const GridAttribute* record = level_.record(layer, x, y);
    if ((look.flags & kReceived) && record)
        data->datas.assign(record->datas.begin(), record->datas.end());
    // An item past its first frame stands as it stood; a new one takes its start as usual.
    data->settled = !(look.flags & kStarting);
    // GridData_Obj::start skips a settled item, so the pose kept in the look is applied here.
    if (data->settled) {
        item->transform().setLocalEulerZ(look.eulerZ);
        item->transform().setLocalScale({look.scale, look.scale, look.scale});
    }
    // Clearing kStarting keeps firstFrame from working on the look as well; kHasObject makes
    // drawCell leave the cell to the object.
    look.flags = static_cast<uint8_t>((look.flags & ~kStarting) | kHasObject);
    // The pointer and the tiling find items through the grid, never by the physics: their
    // colliders stay off, which keeps the physics out of the editor.
    for (Collider2D* collider : item->getComponents<Collider2D>()) collider->setEnabled(false);
    if (auto* tiling = item->getComponent<SpriteSwitch>()) tiling->placeOnGrid();
    // A piece chosen earlier is carried over; one chosen later reaches the object through retile.
    if (const ItemArt* art = artOf(templateIndex); art && art->tiling && look.tile.sprite >= 0)
        showTile(*item, *art, look.tile);
    objects_[layer][i] = item;
    ++version_;
    return item;
}

// An object's transform wins over the look, whose rotation and scale are not updated once the
// object exists.
ItemPose GridItems::pose(int layer, int x, int y) const {
    if (GameObject* item = existingObject(layer, x, y))
        return {item->transform().localEulerZ(), item->transform().localScale()};
    if (!isLayer(layer) || !isInGrid(x, y)) return {};
    const Look& look = looks_[layer][index(x, y)];
    return {normalizeEulerZ(look.eulerZ), {look.scale, look.scale, look.scale}};
}

void GridItems::settle() {
    // Swapped out first: what runs here may place or remove items, which queue their own work.
    std::vector<uint32_t> starting;
    starting.swap(starting_);
    for (uint32_t packed : starting) {
        const int layer = static_cast<int>(packed / kCells);
        const size_t i = packed % kCells;
        firstFrame(layer, static_cast<int>(i / kGridSize), static_cast<int>(i % kGridSize));
    }
    std::vector<uint32_t> retiling;
    retiling.swap(retiling_);
    for (uint32_t packed : retiling) {
        const int layer = static_cast<int>(packed / kCells);
        const size_t i = packed % kCells;
        // Cleared before the work, so that a mark made from here on queues the cell again.
        looks_[layer][i].flags &= ~kRetile;
        retile(layer, static_cast<int>(i / kGridSize), static_cast<int>(i % kGridSize));
    }
}

void GridItems::firstFrame(int layer, int x, int y) {
    Look& look = looks_[layer][index(x, y)];
    // The bit is gone if the item has since been removed, turned into an object or handled through
    // an earlier entry for the same cell.
    if (!(look.flags & kStarting)) return;
    look.flags &= ~kStarting;
    // An item takes rotation and scale from its own data copy, which it has only when the
    // records were handed out after it was placed (the editor does so right after loading).
    if (!(look.flags & kReceived)) return;
    const GridAttribute* record = level_.record(layer, x, y);
    if (!record) return;
    const StartPose start = startPoseOf(kindOf(level_.nameAt(layer, x, y)), record->datas);
    if (start.eulerZ) look.eulerZ = *start.eulerZ;
    if (start.scale) look.scale = *start.scale;
    // draw() walks the cells near the view, so an enlarged item is listed here to be found from
    // further away.
    if (std::abs(look.scale) > 1) large_[layer].push_back(static_cast<uint32_t>(index(x, y)));
    ++version_;
}

void GridItems::retile(int layer, int x, int y) {
    const int templateIndex = level_.templateIndexAt(layer, x, y);
    if (templateIndex < 0) return;
    const ItemArt* art = artOf(templateIndex);
    if (!art || !art->tiling) return;
    // A neighbour counts when it has the same template, so 100Rock beside 100Snow does not join.
    auto same = [&](int dx, int dy) {
        return level_.templateIndexAt(layer, x + dx, y + dy) == templateIndex;
    };
    Look& look = looks_[layer][index(x, y)];
    const TileLook before = look.tile;
    // The order of the arguments is above, below, right, left.
    const PieceChoice choice = choosePiece(same(0, 1), same(0, -1), same(1, 0), same(-1, 0));
    if (!showPiece(look.tile, art->tiles, choice, world_->random())) return;
    const TileLook& after = look.tile;
    // An unchanged piece ends here, which saves laying out the whole view again.
    if (after.set == before.set && after.sprite == before.sprite &&
        after.indexTemp == before.indexTemp && after.decorationShown == before.decorationShown &&
        after.decorationSprite == before.decorationSprite)
        return;
    ++version_;
    if (GameObject* item = existingObject(layer, x, y)) showTile(*item, *art, after);
}

// A negative set or sprite means that no piece was chosen, and the template's own sprite is shown.
const std::string& GridItems::spriteOf(const ItemArt& art, const TileLook& tile) const {
    if (tile.set < 0 || tile.sprite < 0) return art.body.sprite;
    return art.tiles.sprites[tile.set][tile.sprite];
}

void GridItems::showTile(GameObject& item, const ItemArt& art, const TileLook& tile) {
    if (auto* shown = item.getComponent<SpriteRenderer>()) shown->setSprite(spriteOf(art, tile));
    if (auto* tiling = item.getComponent<SpriteSwitch>()) tiling->indexTemp = tile.indexTemp;
    for (int child = 0; child < item.transform().childCount(); ++child) {
        GameObject& decoration = item.transform().child(child)->gameObject();
        // indexTemp doubles as the child's position, so the order of the template's children
        // decides which decoration appears; the others are switched off.
        const bool shown = tile.decorationShown && child == tile.indexTemp;
        decoration.setActive(shown);
        if (!shown) continue;
        if (auto* picture = decoration.getComponent<SpriteRenderer>())
            picture->setSprite(art.tiles.decorateSprites[tile.decorationSprite]);
    }
}

void GridItems::draw(Vec2 low, Vec2 high) {
    if (!world_) return;
    // With the same view and version the sprites laid out last time still hold. A change to a look
    // that does not raise version_ would stay unseen until the view moves.
    if (version_ == drawnVersion_ && low == drawnLow_ && high == drawnHigh_) return;
    drawnVersion_ = version_;
    drawnLow_ = low;
    drawnHigh_ = high;
    // Turns the view into a range of cells: a view from cell 10.4 to 20.7 gives 8 to 22. The range
    // is cut to the grid, and a view far outside it gives an empty one.
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x / kCellSize)) - kViewMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y / kCellSize)) - kViewMargin);
    const int x1 =
        std::min(kGridSize - 1, static_cast<int>(std::floor(high.x / kCellSize)) + kViewMargin);
    const int y1 =
        std::min(kGridSize - 1, static_cast<int>(std::floor(high.y / kCellSize)) + kViewMargin);
    sprites_.begin();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) drawCell(layer, x, y);
        // Scaled-up items can reach into the view from further away.
        std::vector<uint32_t>& large = large_[layer];
        // removeItem leaves this list alone, so entries are dropped here once the cell is empty,
        // is no longer enlarged or has its own object.
        std::erase_if(large, [&](uint32_t i) {
            const Look& look = looks_[layer][i];
            return std::abs(look.scale) <= 1 || (look.flags & kHasObject) ||
                   level_.templateIndexAt(layer, static_cast<int>(i / kGridSize),
                                          static_cast<int>(i % kGridSize)) < 0;
        });
        for (uint32_t i : large) {
            const int x = static_cast<int>(i / kGridSize), y = static_cast<int>(i % kGridSize);
            // Already drawn by the loop over the visible cells.
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
            // The reach is the full scaled cell size, measured from the centre, which leaves room
            // for rotation: at scale 3 it is 3 cells, while the corner of a turned square of that
            // size is about 2.1 cells away.
            const float reach = std::abs(looks_[layer][i].scale) * kCellSize;
            const CellCentre c = cellCentre(x, y);
            if (c.x + reach < low.x || c.x - reach > high.x || c.y + reach < low.y ||
                c.y - reach > high.y)
                continue;
            drawCell(layer, x, y);
        }
    }
    sprites_.end();
}

void GridItems::drawCell(int layer, int x, int y) {
    const int templateIndex = level_.templateIndexAt(layer, x, y);
    if (templateIndex < 0) return;
    Look& look = looks_[layer][index(x, y)];
    if (look.flags & kHasObject) {
        if (objects_[layer][index(x, y)].get()) return;  // it shows itself
        // The object is gone although the item is still in the level, so the cell is drawn from
        // its look again.
        look.flags &= ~kHasObject;
    }
    const ItemArt* art = artOf(templateIndex);
    if (!art) return;
    const TileLook& tile = look.tile;
    // Tests the index before art->decorations is read; when a test fails, both decoration
    // arguments below are null.
    const bool decorated = art->tiling && tile.decorationShown && tile.indexTemp >= 0 &&
                           tile.indexTemp < static_cast<int>(art->decorations.size());
    const CellCentre c = cellCentre(x, y);
    sprites_.show(art->body, spriteOf(*art, tile), {c.x, c.y}, look.eulerZ,
                  {look.scale, look.scale, look.scale},
                  decorated ? &art->decorations[tile.indexTemp] : nullptr,
                  decorated ? &art->tiles.decorateSprites[tile.decorationSprite] : nullptr);
}

}  // namespace hh::editor
