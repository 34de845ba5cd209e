/*
 * Passes the text's fields through a visitor, which may replace them; the alignment travels as its
 * name.
 */
#include "UiText.h"

namespace hh {

void UiText::visitFields(FieldVisitor& v) {
    v.field("text", text_);
    v.field("color", color_);
    v.field("fontSize", fontSize_);
    std::string align(textAnchorName(alignment_));
    v.field("alignment", align);
    alignment_ = textAnchorFromName(align);
    v.field("richText", richText_);
    v.field("raycastTarget", raycastTarget_);
}

}  // namespace hh
