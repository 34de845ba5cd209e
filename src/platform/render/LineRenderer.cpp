/*
 * Keeps a line's points within bounds and exposes its fields to a visitor, passing the points as
 * 2D.
 */
#include "LineRenderer.h"

namespace hh {

void LineRenderer::setPosition(int index, Vec3 p) {
    // An index outside the current count is ignored; the list does not grow.
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

void LineRenderer::visitFields(FieldVisitor& v) {
    // Content gives points as 2D; z carries no meaning for a line.
    std::vector<Vec2> points;
    for (auto& p : positions_) points.push_back(p.xy());
    v.field("positions", points);
    // Rebuilds the positions only when the visitor changed the points, so a visit that merely
    // reads them keeps each stored z.
    if (points.size() != positions_.size() ||
        !std::equal(points.begin(), points.end(), positions_.begin(),
                    [](Vec2 a, Vec3 b) { return a == b.xy(); })) {
        positions_.clear();
        for (auto& p : points) positions_.emplace_back(p, 0);
    }
    v.field("color", color_);
    v.field("width", width_);
    v.field("useWorldSpace", useWorldSpace_);
    v.field("sortingOrder", sortingOrder_);
}

}  // namespace hh
