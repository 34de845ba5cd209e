#pragma once

#include <string>
#include <vector>

#include "AttributeRow.h"
#include "AttributeRowWidgets.h"
#include "editor/model/EditorKinds.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh::editor {

class Drawing;

// The attribute panel: the selected item's name and one row per record slot, each showing one
// control bound to that slot. The rows hold the controls' state, so the panel works headless;
// the interface widgets mirror it and report the player's edits.
class UI_AttributePanel : public Component {
    HH_COMPONENT(UI_AttributePanel)
  public:
    static constexpr int kRowCount = 10;

    using Row = AttributeRow;

    void visitFields(FieldVisitor& v) override;

    void Init();
    void PanelShow(const std::string& kindID, const std::string& x = "-1",
                   const std::string& y = "-1");
    void PanelLoad(int layer, const std::string& x, const std::string& y);
    void PanelSave(int layer, const std::string& x, const std::string& y);
    void PublicAttribute(int index);
    void Toggle(bool isOn, int index, bool isMove);
    void _Ratate(int num);
    void _Scale(const std::string& str);
    void Copy();
    bool IsCountMax(const std::string& kindID);

    // What the row widgets do when the player uses them.
    void setToggle(int row, bool isOn);
    void setFieldText(int row, std::string text);
    void setDropdown(int row, int index);
    void endScaleEdit(int row, const std::string& text);
    void pressRotate(int row) { (void)row, _Ratate(-1); }

    bool isOpen() const { return visible_; }
    const Row& row(int i) const { return attribute[i]; }

    Ref<GameObject> attribute_PanelObj;
    std::string panelName;
    // The text widget showing panelName.
    Ref<GameObject> panelNameText;
    Ref<GameObject> copyButton;
    // The rows' state; row i is bound to slot i.
    std::vector<Row> attribute = std::vector<Row>(kRowCount);
    // The row label objects of the interface, one per row.
    std::vector<Ref<GameObject>> attributeLabels;
    int _layer = -1;
    std::string _x = "-1";
    std::string _y = "-1";

  private:
    void bindWidgets();
    void showWidgets();
    void setVisible(bool visible);
    void hideMarker();
    void showRow(int slot, const SlotRow& row);
    GameObject* openItem() const;
    Drawing* drawing() const;

    bool visible_ = false;
    std::vector<AttributeRowWidgets> widgets_;
};

}  // namespace hh::editor
