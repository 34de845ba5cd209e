/*
 * Passes the text's state to a field visitor, with the anchor travelling as a name and converted
 * back after the visit.
 */
#include "TextMesh.h"

namespace hh {

void TextMesh::visitFields(FieldVisitor& v) {
    v.field("text", text_);
    v.field("color", color_);
    v.field("characterSize", characterSize_);
    std::string anchor(textAnchorName(anchor_));
    v.field("anchor", anchor);
    anchor_ = textAnchorFromName(anchor);
    v.field("richText", richText_);
    v.field("sortingOrder", sortingOrder_);
}

}  // namespace hh
