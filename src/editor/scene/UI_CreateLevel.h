#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh::editor {

class Drawing;

// The palette: one tab per layer listing the templates that can be placed, the four tool buttons
// and the save button. Highlights are kept here and mirrored onto the widgets when they exist.
class UI_CreateLevel : public Component {
    HH_COMPONENT(UI_CreateLevel)
  public:
    static constexpr int kToolCount = 4;

    struct Function {
        std::vector<Ref<GameObject>> buttonList;
        std::vector<bool> buttonOpenList = std::vector<bool>(kToolCount, false);
    };
    struct CreateType {
        Ref<GameObject> typeButton;
        Ref<GameObject> parentObj;
        Ref<GameObject> content;
        std::vector<std::string> objList;
        std::vector<Ref<GameObject>> buttonList;
        std::vector<bool> buttonOpenList;
        // The item buttons' highlight objects, in the order of buttonOpenList.
        std::vector<Ref<GameObject>> highlights;
        bool typeButtonOpen = false;
        bool pageShown = false;
    };

    void visitFields(FieldVisitor& v) override;

    void Init();
    void Select(int layer, int index, bool isFunction);
    void FunctionState(int index);
    void FunctionOpenShow(int index);
    void CreateState(int id);
    void CreateOpenShow(int id, int index);
    // The save button; false when a layer file could not be written.
    bool pressSave();

    Ref<GameObject> createParent;
    Ref<GameObject> background;
    Ref<GameObject> saveButton;
    // Shows for a moment whether the last save worked.
    Ref<GameObject> saveNotice;
    Function function;
    std::array<CreateType, 2> createType;
    // What the last save answered; shown by the save button's feedback.
    bool lastSaveSucceeded = true;

    static constexpr const char* kItemButtonTemplate = "Create_UI/Item_UI";
    static constexpr float kItemButtonSize = 110;

  private:
    Drawing* drawing() const;
    void bindButtons();
    void makeItemButtons(int tab);
    void showSaveResult();
};

}  // namespace hh::editor
