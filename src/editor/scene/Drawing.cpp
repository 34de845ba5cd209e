/*
 * Runs the editor's scene: it loads both layers at start, turns the pointer into painting,
 * deleting, selecting, moving and camera motion, and lays out the visible items after each frame.
 * Changes to the grid go through level_, while items_ supplies the objects that stand for its
 * cells. The selection is an object together with its layer and cell (lastViewClickObj,
 * lastViewid, lastViewX, lastViewY), and these must change together, because moving and copying
 * find the record through the cell.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>

#include "Create_Tool.h"
#include "LoadData.h"
#include "PlayLevelBuilder.h"
#include "UI_AttributePanel.h"
#include "UI_CreateLevel.h"
#include "editor/model/LayerFile.h"
#include "editor/model/LevelFiles.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace hh::editor {

namespace {

// How far, in screen pixels, the pointer may be from where it was pressed for a release to count
// as a click.
constexpr float kClickPixels = 50;
constexpr float kMinZoom = 3;
constexpr float kMaxZoom = 7;
constexpr float kGridExtent = kGridSize * kCellSize;

// Taken from the front of a cell key, so the panel gets a coordinate written just as the keys
// write it.
std::string threeDigits(int value) {
    return cellKey(value, 0).substr(0, 3);
}

}  // namespace

Drawing::Drawing() : level_(&items_), items_(level_, levels) {
    // One slot per cell; the cast makes the product a size_t before it is multiplied.
    for (auto& layer : levels) layer.resize(static_cast<size_t>(kGridSize) * kGridSize);
}

Drawing* Drawing::instance(World& world) {
    return world.findFirst<Drawing>(true);
}

void Drawing::visitFields(FieldVisitor& v) {
    // "type" is not a content field: a component node's "type" names its class. The editor
    // starts in the view tool anyway, chosen by the palette.
    v.field("create_Layer", create_Layer);
    v.field("prefabParent", prefabParent);
    v.field("selectedObj", selectedObj);
    v.field("createLevelScript", createLevelScript);
    v.field("panel", panel);
    v.field("nameID", nameID);
    v.field("currentDistance", currentDistance);
    v.field("desiredDistance", desiredDistance);
    v.field("mainCamera", mainCamera);
}

void Drawing::awake() {
    items_.setUp(world(), prefabParent ? &prefabParent->transform() : nullptr);
    if (!panel) panel = gameObject().getComponent<UI_AttributePanel>();
    if (!createLevelScript) createLevelScript = gameObject().getComponent<UI_CreateLevel>();
    // A scene without a linked camera gets one here, since the tools turn screen points into cells
    // through it.
    if (!mainCamera) {
        GameObject& camera = world().createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition(Vec3{12.8f, 7.2f, -10});
        mainCamera = &camera;
    }
    if (!mainCamera->getComponent<Camera>()) mainCamera->addComponent<Camera>();
    mainCamera->getComponent<Camera>()->setOrthographicSize(currentDistance);
    // The panel is set up before the palette, whose first choices close the panel.
    if (panel) panel->Init();
    if (createLevelScript) createLevelScript->Init();
}

// Both layers must be in the level before GameInitialize, which hands the loaded records to the
// items.
void Drawing::start() {
    level_.clear();
    _Load(0, std::string(kLayerFileNames[0]));
    _Load(1, std::string(kLayerFileNames[1]));
    GameInitialize();
}

// Finds the component on first use, or adds it, and remembers it, so callers may dereference the
// result. The const_cast lets const methods fill that cache.
Create_Tool* Drawing::tool() const {
    if (!tool_) const_cast<Drawing*>(this)->tool_ = gameObject().getComponent<Create_Tool>();
    if (!tool_) const_cast<Drawing*>(this)->tool_ = &gameObject().addComponent<Create_Tool>();
    return tool_.get();
}

LoadData& Drawing::files() {
    if (!files_) files_ = gameObject().getComponent<LoadData>();
    if (!files_) files_ = &gameObject().addComponent<LoadData>();
    return *files_;
}

Transform* Drawing::cameraTransform() const {
    return mainCamera ? &mainCamera->transform() : nullptr;
}

// ---- grid model ----

GameObject* Drawing::_CreategGrid(int _layer, int x, int y, const std::string& _NameID) {
    // Places the cell as grid data, then asks items_ for its object; null when the level refuses
    // the placement.
    if (!level_.create(_layer, x, y, _NameID)) return nullptr;
    return itemAt(_layer, x, y);
}

void Drawing::_DeleteGrid(int _layer, int x, int y) {
    level_.remove(_layer, x, y);
}

GameObject* Drawing::itemAt(int layer, int x, int y) const {
    return items_.object(layer, x, y);
}

void Drawing::_Load(int index, const std::string& Name) {
    std::string text;
    bool read = files().Load(text, world().dataFolder().path().string(), Name + ".txt");
    // Noted before the early return, so a file that could not be read leaves its state behind too.
    if (isLayer(index)) loadStates_[index] = files().lastState();
    if (!read) return;
    LayerLoadReport report = level_.loadText(index, text);
    if (auto warning = skippedEntriesWarning(Name, report)) world().log().warning(*warning);
    // For a file that was read well as a whole but held damaged entries: it is copied aside, as a
    // later save writes under the same name.
    if (report.damaged() && files().lastState() == LayerFileState::Read)
        files().KeepDamagedCopy(world().dataFolder().path().string(), Name + ".txt");
}

bool Drawing::_Save(int index, const std::string& Name) {
    return files().Save(level_.saveText(index), world().dataFolder().path().string(),
                        Name + ".txt");
}

bool Drawing::Save() {
    // Both saves run before the results are combined, so a failure of the first layer does not
    // keep the second from being written.
    bool one = _Save(0, std::string(kLayerFileNames[0]));
    bool two = _Save(1, std::string(kLayerFileNames[1]));
    return one && two;
}

void Drawing::GameInitialize() {
    level_.gameInitialize();
}

void Drawing::startPlay() {
    play_.start(*this);
}

void Drawing::stopPlay() {
    // The edited items and records were never touched by play; only its objects go.
    play_.stop();
}

// ---- pointer and tools ----

Camera* Drawing::camera() const {
    return mainCamera ? mainCamera->getComponent<Camera>() : nullptr;
}

Vec3 Drawing::screenToWorld(Vec2 screen) const {
    Camera* view = camera();
    // Without a camera the answer is the origin.
    if (!view) return {};
    Vec3 p = view->screenToWorldPoint({screen.x, screen.y, 0}, tool()->screenSize());
    return {p.x, p.y, 0};
}

Vec2 Drawing::worldToScreen(Vec3 point) const {
    Camera* view = camera();
    return view ? view->worldToScreenPoint(point, tool()->screenSize()).xy() : Vec2{};
}

std::optional<Cell> Drawing::pointerCell() const {
    Vec3 p = screenToWorld(tool()->mousePosition());
    return cellOfPoint(p.x, p.y);
}

void Drawing::frameStep() {
    items_.settle();
    Create_Tool& input = *tool();
    if (type == Type::Test) play_.update();
    // Comes before the tools, so a press on the interface already blocks them in the frame it
    // happens.
    _IsUI();
    if (!isUiDown) {
        switch (type) {
            case Type::Create:
                if (input.GetMouseButton(0)) _Drawing(static_cast<int>(create_Layer));
                break;
            case Type::Delete:
                if (input.GetMouseButton(0)) _Delete();
                break;
            case Type::View:
                viewSteps();
                break;
            case Type::Test:
                break;
        }
    }
    // Cleared only after the tools, so the release of a press that began on the interface does
    // not select either.
    if (input.GetMouseButtonUp(0) && isUiDown) isUiDown = false;
}

void Drawing::afterFrame() {
    // Laid out after everything else of the frame moved the camera or changed the grid.
    items_.settle();
    const Vec2 screen = tool()->screenSize();
    const Vec3 a = screenToWorld({0, 0});
    const Vec3 b = screenToWorld(screen);
    // The two screen corners are sorted on each axis, giving items_ the lower and upper corner of
    // the world area in view.
    items_.draw({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

void Drawing::_IsUI() {
    Create_Tool& input = *tool();
    // Tested only at the press: a stroke begun on the grid goes on when it is dragged across a
    // widget.
    if (input.GetMouseButtonDown(0) && input.ClickUIorNot()) isUiDown = true;
}

void Drawing::_Drawing(int layer) {
    auto cell = pointerCell();
    if (!cell) return;
    // The button is held over many frames; without this test the same cell would be deleted and
    // made again in each of them.
    if (level_.nameAt(layer, cell->x, cell->y) == nameID) return;
    if (level_.occupied(layer, cell->x, cell->y)) _DeleteGrid(layer, cell->x, cell->y);
    // Placed as grid data: painting makes no objects.
    level_.create(layer, cell->x, cell->y, nameID);
}

void Drawing::_Delete() {
    auto cell = pointerCell();
    if (!cell) return;
    for (int layer = 0; layer < kLayerCount; ++layer) _DeleteGrid(layer, cell->x, cell->y);
}

// The press decides what a drag does: begun on the selected item it moves that item, anywhere else
// it moves the camera. The release then ends the drag and, if the pointer stayed near, selects.
void Drawing::viewSteps() {
    Create_Tool& input = *tool();
    if (input.GetMouseButtonDown(0)) {
        lastMousePos = input.mousePosition();
        if (GameObject* selected = lastViewClickObj.get()) {
            if (auto cell = pointerCell()) {
                if (itemAt(0, cell->x, cell->y) == selected ||
                    itemAt(1, cell->x, cell->y) == selected)
                    isTransposition = true;
            }
        }
    }
    if (isTransposition) {
        if (auto cell = pointerCell()) moveSelection(*cell);
    } else {
        CameraMove();
    }
    if (!input.GetMouseButtonUp(0)) return;
    isTransposition = false;
    // A longer drag ends here and leaves the selection alone. A press at (100, 100) released at
    // (130, 140) is exactly 50 away and still a click.
    if (Vec2::distance(input.mousePosition(), lastMousePos) > kClickPixels) return;
    auto cell = pointerCell();
    if (cell && (level_.occupied(0, cell->x, cell->y) || level_.occupied(1, cell->x, cell->y))) {
        int layer;
        if (level_.occupied(0, cell->x, cell->y) && level_.occupied(1, cell->x, cell->y)) {
            // With items on both layers, successive clicks take turns between layer 0 and layer 1.
            layer = isPanelSwitch ? 0 : 1;
            isPanelSwitch = !isPanelSwitch;
        } else {
            layer = level_.occupied(1, cell->x, cell->y) ? 1 : 0;
        }
        select(layer, *cell);
    } else if (panel) {
        panel->PanelShow("-1");
    }
}

void Drawing::select(int layer, Cell cell) {
    GameObject* item = itemAt(layer, cell.x, cell.y);
    // Without an object the earlier selection stays whole.
    if (!item) return;
    if (panel)
        panel->PanelShow(std::string(kindOf(item->name())), threeDigits(cell.x),
                         threeDigits(cell.y));
    showMarkerOn(*item);
    lastViewClickObj = item;
    lastViewid = layer;
    lastViewX = cell.x;
    lastViewY = cell.y;
}

// Moves the selected item within its layer by deleting it and creating it again at `to`, then
// carries its record over. It is called on each frame of a drag, so an occupied target or the
// item's own cell simply leaves things as they are.
void Drawing::moveSelection(Cell to) {
    GameObject* selected = lastViewClickObj.get();
    if (!selected || selected->isDestroyQueued()) return;
    const int layer = lastViewid;
    if (level_.occupied(layer, to.x, to.y)) return;
    if (to == Cell{lastViewX, lastViewY}) return;
    if (panel) panel->PanelShow("-1");
    // Record and name are copied out first, because the deletion below takes away what they are
    // read from.
    std::optional<GridAttribute> kept;
    if (const GridAttribute* record = level_.record(layer, lastViewX, lastViewY)) kept = *record;
    const std::string name = selected->name();
    _DeleteGrid(layer, lastViewX, lastViewY);
    GameObject* moved = _CreategGrid(layer, to.x, to.y, name);
    // Set even when creation failed: the selection is then empty instead of pointing at the
    // deleted item.
    lastViewClickObj = moved;
    lastViewX = to.x;
    lastViewY = to.y;
    if (!moved) return;
    if (kept && level_.record(layer, to.x, to.y)) level_.setRecord(layer, to.x, to.y, *kept);
    if (panel) {
        panel->PanelShow(std::string(kindOf(name)), threeDigits(to.x), threeDigits(to.y));
        panel->PanelSave(layer, threeDigits(to.x), threeDigits(to.y));
    }
    showMarkerOn(*moved);
}

void Drawing::showMarkerOn(GameObject& item) {
    if (!selectedObj) return;
    selectedObj->transform().setPosition(item.transform().position());
    selectedObj->setActive(true);
}

// Drags the view while the button is held and zooms with the wheel. The zoom part runs on each
// call, with or without a drag.
void Drawing::CameraMove() {
    Create_Tool& input = *tool();
    Transform* pose = cameraTransform();
    if (input.GetMouseButtonDown(0)) isCameraMove = true;
    if (input.GetMouseButtonUp(0)) {
        isCameraMove = false;
        lastMousePosition = Vec3{};
    }
    if (isCameraMove && pose) {
        Vec3 pointer = screenToWorld(input.mousePosition());
        // A zero vector stands for no earlier position, so the first frame of a drag only notes
        // where the pointer is.
        if (lastMousePosition.sqrMagnitude() >= 1e-10f) {
            // The camera goes against the pointer, which keeps the grabbed point of the grid under
            // it.
            Vec3 p = pose->position() - (pointer - lastMousePosition);
            p.x = std::clamp(p.x, 0.0f, kGridExtent);
            p.y = std::clamp(p.y, 0.0f, kGridExtent);
            pose->setPosition(p);
        }
        // Converted again because the camera has moved: a pointer going from world x 5 to 6 shifts
        // the camera by -1 and so stands at 5 again. Keeping 6 would make the next step jump back.
        lastMousePosition = screenToWorld(input.mousePosition());
    }
    float dt = world().time().deltaTime();
    // Scrolling forward shrinks the view in proportion to its size: wheel 0.1, dt 0.02 and
    // distance 5 give a change of -0.4, so 4.6 is aimed for.
    desiredDistance += input.scrollWheel() * dt * -40 * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, kMinZoom, kMaxZoom);
    // Closes a share of the gap per frame: at dt 0.02 it is a tenth, from 5 toward 4.6 giving
    // 4.96. The clamp keeps a frame longer than 0.2 seconds from overshooting.
    currentDistance += (desiredDistance - currentDistance) * std::clamp(dt * 5, 0.0f, 1.0f);
    if (Camera* view = camera()) view->setOrthographicSize(currentDistance);
}

// Copies the selected item with its record to the next cell on the right, replacing what stands
// there, and selects the copy. The kind's limit and the grid's edge are tested before anything is
// deleted, so a refusal at either leaves the grid as it was.
void Drawing::_Copy() {
    GameObject* selected = lastViewClickObj.get();
    if (!selected || selected->isDestroyQueued()) return;
    const std::string name = selected->name();
    const std::string kind(kindOf(name));
    if (level_.limits().atLimit(kind)) return;
    const int layer = lastViewid;
    const int x = lastViewX + 1;
    const int y = lastViewY;
    if (!isInGrid(x, y)) return;
    if (panel) panel->PanelShow("-1");
    std::optional<GridAttribute> kept;
    // Copied before the grid changes, and read at the original's cell, which lastViewX still names
    // until the end.
    if (const GridAttribute* record = level_.record(layer, lastViewX, lastViewY)) kept = *record;
    if (level_.occupied(layer, x, y)) _DeleteGrid(layer, x, y);
    GameObject* copy = _CreategGrid(layer, x, y, name);
    if (!copy) return;
    lastViewClickObj = copy;
    if (kept && level_.record(layer, x, y)) level_.setRecord(layer, x, y, *kept);
    showMarkerOn(*copy);
    isPanelSwitch = !isPanelSwitch;
    if (panel) {
        panel->PanelShow(kind, threeDigits(x), threeDigits(y));
        panel->PanelSave(layer, threeDigits(x), threeDigits(y));
    }
    lastViewX = x;
}

void Drawing::_Ratate(int num) {
    GameObject* selected = lastViewClickObj.get();
    if (!selected) return;
    Transform& t = selected->transform();
    // -1 turns the item a further 90 degrees back from its present angle, 270 becoming 180; other
    // numbers are taken as the angle itself.
    t.setLocalEulerZ(num == -1 ? t.localEulerZ() - 90 : static_cast<float>(num));
}

void Drawing::_Scale(int num) {
    GameObject* selected = lastViewClickObj.get();
    if (!selected) return;
    // 0 counts as scale 1, so the item does not shrink to nothing.
    float s = static_cast<float>(num == 0 ? 1 : num);
    selected->transform().setLocalScale({s, s, s});
}

}  // namespace hh::editor
