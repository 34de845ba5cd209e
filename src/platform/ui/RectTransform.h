#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace hh {

class Canvas;

// Where an interface element sits inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), the anchored position of the pivot from the anchors
// and the size beyond the anchors, in reference pixels. The object's local scale scales it
// about its pivot; its transform's position and rotation play no part.
class RectTransform : public Component {
    HH_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    // Edges relative to the anchors (lower-left and upper-right corners).
    Vec2 offsetMin() const {
        return anchoredPosition_ - Vec2(sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y);
    }
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Named anchor presets: "bottom-left", "bottom", "bottom-right", "left", "center", "right",
    // "top-left", "top", "top-right", "stretch"; false for an unknown name.
    bool setAnchorPreset(std::string_view name);

    void visitFields(FieldVisitor& v) override;

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

// The placed rectangle of an interface object: its rect in its own layout space and the map
// from that space to screen pixels (origin bottom-left).
struct UiPlacement {
    Rect rect;
    Affine2 toScreen;
    Canvas* canvas = nullptr;
    bool contains(Vec2 screenPoint) const;
};

// Null when the object is not under a canvas (or a world canvas has no camera to be seen by).
std::optional<UiPlacement> placeUi(const GameObject& object, Vec2 screen);

}  // namespace hh
