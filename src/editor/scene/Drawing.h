#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "GridItems.h"
#include "PlaySession.h"
#include "editor/model/EditorLevel.h"
#include "editor/model/LayerFile.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {
class Camera;
}

namespace hh::editor {

class Create_Tool;
class LoadData;
class UI_AttributePanel;
class UI_CreateLevel;

// The editor scene's state and its per-frame pointer handling: two layers of placed items with
// their records, the current tool, the selection and the camera.
class Drawing : public Component {
    HH_COMPONENT(Drawing)
  public:
    enum class Type { Create = 0, Delete = 1, View = 2, Test = 3 };
    enum class Create_Layer { layer_0 = 0, layer_1 = 1 };

    Drawing();
    // The editor of this World, if one runs.
    static Drawing* instance(World& world);

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void frameStep() override;
    void afterFrame() override;

    // Grid model.
    GameObject* _CreategGrid(int _layer, int x, int y, const std::string& _NameID);
    void _DeleteGrid(int _layer, int x, int y);
    int _GetNameIndex(const std::string& _NameID) const { return level_.nameIndex(_NameID); }
    void _Load(int index, const std::string& Name);
    bool _Save(int index, const std::string& Name);
    // Writes both layers; false when either file could not be written.
    bool Save();
    void GameInitialize();

    // Test play: the items as playable objects while the test tool is chosen.
    void startPlay();
    void stopPlay();
    GameObject* playLevel() const { return play_.root(); }
    const PlaySession& play() const { return play_; }

    // Tools.
    void _IsUI();
    void _Drawing(int layer);
    void _Delete();
    void CameraMove();
    void _Copy();
    void _Ratate(int num);
    void _Scale(int num);

    // The item's object: placed items are drawn from the grid and get an object of their own,
    // made from their template, when something asks for it here. Null for an empty cell.
    GameObject* itemAt(int layer, int x, int y) const;
    // The item's rotation and scale, without making it an object.
    ItemPose itemPose(int layer, int x, int y) const { return items_.pose(layer, x, y); }
    std::optional<Cell> pointerCell() const;
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 point) const;
    EditorLevel& level() { return level_; }
    const EditorLevel& level() const { return level_; }
    const std::vector<std::string>& prefabList() const { return level_.templates(); }
    Transform* cameraTransform() const;
    Camera* camera() const;
    // How each layer file was found when the editor started.
    LayerFileState loadState(int layer) const { return loadStates_[layer]; }

    Type type = Type::View;
    Create_Layer create_Layer = Create_Layer::layer_0;
    Ref<GameObject> prefabParent;
    Ref<GameObject> selectedObj;
    // The objects made for items (see itemAt), by cell.
    std::array<std::vector<Ref<GameObject>>, kLayerCount> levels;
    Ref<UI_CreateLevel> createLevelScript;
    bool isUiDown = false;
    bool isCameraMove = false;
    Vec3 lastMousePosition;
    Ref<UI_AttributePanel> panel;
    std::string nameID;
    float currentDistance = 5;
    float desiredDistance = 5;
    bool isPanelSwitch = false;
    Vec2 lastMousePos;
    Ref<GameObject> lastViewClickObj;
    bool isTransposition = false;
    int lastViewid = 0;
    int lastViewX = 0;
    int lastViewY = 0;
    // The main camera the pointer is seen through; its orthographic size is currentDistance.
    Ref<GameObject> mainCamera;

  private:
    void viewSteps();
    void moveSelection(Cell to);
    void select(int layer, Cell cell);
    void showMarkerOn(GameObject& item);
    Create_Tool* tool() const;
    LoadData& files();

    EditorLevel level_;
    mutable GridItems items_;
    std::array<LayerFileState, kLayerCount> loadStates_{LayerFileState::Missing,
                                                        LayerFileState::Missing};
    Ref<Create_Tool> tool_;
    Ref<LoadData> files_;
    PlaySession play_;
};

}  // namespace hh::editor
