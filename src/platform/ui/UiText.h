/*
 * Holds what the draw list needs to show a piece of text. The setters only store values; layout
 * and drawing happen when the draw list is next built from them.
 */
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/TextAnchor.h"

namespace hh {

// Interface text (UTF-8, Chinese; rich-text colour tags), aligned inside its rectangle.
// fontSize is in reference pixels.
class UiText : public Component {
  public:
    // The name is "Text", not the name of the class.
    static constexpr std::string_view kTypeName = "Text";
    std::string_view typeName() const override { return kTypeName; }

    const std::string& text() const { return text_; }
    void setText(std::string_view t) {
        if (text_ != t) text_ = std::string(t);
    }
    Color color() const { return color_; }
    void setColor(Color c) {
        if (!(c == color_)) color_ = c;
    }
    int fontSize() const { return fontSize_; }
    // Zero or a negative size is ignored and the old one stays, since drawing divides by the size.
    void setFontSize(int px) { fontSize_ = px > 0 ? px : fontSize_; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    bool raycastTarget() const { return raycastTarget_; }

    void visitFields(FieldVisitor& v) override;

  private:
    std::string text_;
    Color color_ = Color::fromBytes(50, 50, 50);
    int fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool richText_ = true;
    // Off by default, unlike images, so a label does not catch touches meant for what lies behind
    // it.
    bool raycastTarget_ = false;
};

}  // namespace hh
