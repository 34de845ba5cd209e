#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace hh {

// A list whose rows are clones of a row template (kept inactive), stacked from the top of
// `content`; the content's height is rows × the template's height, and dragging or the wheel
// scrolls it inside the list's own rectangle, which clips it.
class ScrollList : public Component {
    HH_COMPONENT(ScrollList)
  public:
    GameObject* addRow();
    void clearRows();
    int rowCount() const;
    GameObject* row(int index) const;
    GameObject* content() const { return content_.get(); }
    float scrollOffset() const { return offset_; }
    void scrollBy(float referencePixels);

    void awake() override;
    void visitFields(FieldVisitor& v) override;

  private:
    void layout();
    float rowHeight() const;
    float viewHeight() const;

    Ref<GameObject> content_;
    Ref<GameObject> rowTemplate_;
    std::vector<Ref<GameObject>> rows_;
    float offset_ = 0;
};

}  // namespace hh
