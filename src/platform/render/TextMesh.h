#pragma once

#include <string>

#include "TextAnchor.h"
#include "platform/core/Component.h"

namespace hh {

// World-space text (UTF-8; rich-text colour tags). characterSize is the height of one line in
// the object's local units; a negative scale mirrors it like any other renderer.
class TextMesh : public Component {
    HH_COMPONENT(TextMesh)
  public:
    const std::string& text() const { return text_; }
    void setText(std::string_view t) {
        if (text_ != t) text_ = std::string(t);
    }
    Color color() const { return color_; }
    void setColor(Color c) {
        if (!(c == color_)) color_ = c;
    }
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float s) { characterSize_ = s > 0 ? s : characterSize_; }
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor a) { anchor_ = a; }
    bool richText() const { return richText_; }
    int sortingOrder() const { return sortingOrder_; }

    void visitFields(FieldVisitor& v) override;

  private:
    std::string text_;
    Color color_ = Color::white();
    float characterSize_ = 0.5f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    bool richText_ = true;
    int sortingOrder_ = 10;
};

}  // namespace hh
