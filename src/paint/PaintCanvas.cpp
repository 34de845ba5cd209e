/*
 * Holds the picture being painted, the untouched template it began as, and a limited stack of
 * earlier pictures for undo. Each change first stores a full copy through remember(), and calls
 * that would change nothing return before that. A stroke stores its copy only at the start, so one
 * undo takes back the whole stroke.
 */
#include "paint/PaintCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hh::paint {

PaintCanvas::PaintCanvas(Image templatePicture)
    : template_(std::move(templatePicture)), picture_(template_) {}

void PaintCanvas::remember() {
    undo_.push_back(picture_);
    if (undo_.size() > kUndoSteps) undo_.pop_front();
}

bool PaintCanvas::undo() {
    if (undo_.empty()) return false;
    // The current picture is overwritten, not kept, so an undo cannot itself be undone.
    picture_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

void PaintCanvas::dab(int cx, int cy) {
    int r2 = radius_ * radius_;
    for (int y = cy - radius_; y <= cy + radius_; ++y)
        for (int x = cx - radius_; x <= cx + radius_; ++x) {
            // Squared distances give a round brush without a root: with radius 2, the offset (2,0)
            // gives 4 and is painted, (2,1) gives 5 and is not. The eraser copies the template's
            // pixel back instead of clearing it.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r2) continue;
            picture_.setPixel(x, y, tool_ == Tool::Eraser ? template_.pixel(x, y) : color_);
        }
}

void PaintCanvas::beginStroke(Tool tool, int x, int y) {
    remember();
    tool_ = tool;
    stroking_ = true;
    lastX_ = x;
    lastY_ = y;
    dab(x, y);
}

void PaintCanvas::continueStroke(int x, int y) {
    if (!stroking_) return;
    int dx = x - lastX_, dy = y - lastY_;
    // One dab per pixel of the longer axis leaves no gaps. From (0,0) to (4,2) there are 4 steps:
    // (1,1), (2,1), (3,2), (4,2). Without movement the loop is skipped, and so is its division by
    // zero.
    int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 1; i <= steps; ++i) {
        // Rounded, so the dabs follow the straight line between the two samples.
        int px = lastX_ + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps));
        int py = lastY_ + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps));
        dab(px, py);
    }
    lastX_ = x;
    lastY_ = y;
}

void PaintCanvas::fill(int x, int y) {
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return;
    Color32 from = picture_.pixel(x, y);
    // Needed for the flood to end: if both colours were equal, painted pixels would still match
    // and be queued forever.
    if (from == color_) return;
    remember();
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        if (px < 0 || py < 0 || px >= picture_.width() || py >= picture_.height()) continue;
        // A pixel can be queued by several neighbours; once painted it no longer matches and is
        // dropped. Only the four direct neighbours spread the colour, so it does not leak through
        // diagonal gaps.
        if (!(picture_.pixel(px, py) == from)) continue;
        picture_.setPixel(px, py, color_);
        todo.push_back({px + 1, py});
        todo.push_back({px - 1, py});
        todo.push_back({px, py + 1});
        todo.push_back({px, py - 1});
    }
}

void PaintCanvas::stamp(const Image& picture, int cx, int cy) {
    if (picture.empty()) return;
    remember();
    int x0 = cx - picture.width() / 2, y0 = cy - picture.height() / 2;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            Color32 s = picture.pixel(x, y);
            Color32 d = picture_.pixel(x0 + x, y0 + y);
            auto mix = [&](uint8_t a, uint8_t b) {
                // Adding 127 rounds the division to nearest: 200 over 100 at alpha 128 gives 38427
                // / 255 = 150. The larger alpha is kept below, so a stamp does not make the
                // painting more transparent.
                return static_cast<uint8_t>((a * s.a + b * (255 - s.a) + 127) / 255);
            };
            picture_.setPixel(x0 + x, y0 + y,
                              {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b),
                               static_cast<uint8_t>(std::max(s.a, d.a))});
        }
}

void PaintCanvas::replace(const Image& picture) {
    if (picture.empty()) return;
    remember();
    // The canvas keeps its own size; a picture of other dimensions is stretched to it.
    picture_ = picture.width() == picture_.width() && picture.height() == picture_.height()
                   ? picture
                   : picture.resizedBilinear(picture_.width(), picture_.height());
}

}  // namespace hh::paint
