#pragma once

#include <cstddef>
#include <deque>

#include "platform/image/Image.h"

namespace hh::paint {

// The paintable texture of the workshop: brush and eraser strokes, flood fill and picture
// stamps on a picture, with undo. The eraser paints the template's own pixels back.
// Coordinates are pixels, origin at the bottom-left corner.
class PaintCanvas {
  public:
    enum class Tool { Brush, Eraser };
    static constexpr size_t kUndoSteps = 30;

    explicit PaintCanvas(Image templatePicture);

    const Image& picture() const { return picture_; }
    const Image& templatePicture() const { return template_; }
    Color32 color() const { return color_; }
    void setColor(Color32 c) { color_ = c; }
    int brushRadius() const { return radius_; }
    void setBrushRadius(int r) { radius_ = r < 0 ? 0 : r; }

    // A stroke is one undo step. Touch samples far apart are joined by dabs one pixel apart,
    // so a fast stroke leaves no gaps.
    void beginStroke(Tool tool, int x, int y);
    void continueStroke(int x, int y);
    void endStroke() { stroking_ = false; }

    // Fills the 4-connected region of pixels with the same colour as (x, y).
    void fill(int x, int y);
    // Draws a picture (alpha-blended) with its centre at (x, y).
    void stamp(const Image& picture, int x, int y);
    // A reopened look replaces the picture (an undo step as well); a picture of another size
    // is resized to the canvas.
    void replace(const Image& picture);

    bool undo();
    size_t undoDepth() const { return undo_.size(); }

  private:
    void remember();
    void dab(int x, int y);

    Image template_;
    Image picture_;
    std::deque<Image> undo_;
    Color32 color_{0, 0, 0, 255};
    int radius_ = 3;
    Tool tool_ = Tool::Brush;
    bool stroking_ = false;
    int lastX_ = 0, lastY_ = 0;
};

}  // namespace hh::paint
