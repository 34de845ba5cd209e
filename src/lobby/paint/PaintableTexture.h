#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "paint/PaintCanvas.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

class Texture2D;

// A pixel of the painted picture, origin at its bottom-left corner.
struct PaintPixel {
    int x = 0, y = 0;
};

// The workshop model's paintable texture: the picture being painted, shown on the model's
// sprite renderer, with the file name it is saved under. A faint stock look (or hammer) behind
// it shows where the character's body sits in the frame; it is never part of the picture.
class PaintableTexture : public Component {
    HH_COMPONENT(PaintableTexture)
  public:
    enum class Kind { Body, Hammer };

    // The file name without extension under which the picture is saved; empty until saved or
    // reopened.
    std::string PNGName;

    void awake() override;
    void visitFields(FieldVisitor& v) override;

    paint::PaintCanvas& canvas() { return *canvas_; }
    const Image& picture() const { return canvas_->picture(); }
    Kind kind() const { return kind_; }
    // Shows the stock body or hammer behind the picture; the picture itself stays.
    void setKind(Kind k);

    // The canvas pixel under a screen point (bottom-left origin), nothing when the point is
    // outside the picture.
    std::optional<PaintPixel> pixelAt(Vec2 screenPoint) const;
    // The same without the bounds (a stroke may leave the picture and come back); nothing
    // without a camera.
    std::optional<PaintPixel> pixelUnder(Vec2 screenPoint) const;

    // Tools act in picture pixels; each one shows its result at once.
    void beginStroke(paint::PaintCanvas::Tool tool, PaintPixel at);
    void continueStroke(PaintPixel at);
    void endStroke();
    void fill(PaintPixel at);
    void stamp(const Image& picture, PaintPixel at);
    bool undo();
    // A reopened look: the picture becomes it (resized to the canvas when it differs).
    void replace(const Image& picture);
    std::vector<uint8_t> encodeToPNG() const;

  private:
    void show();
    void placeGuide();

    int width_ = 360, height_ = 300;
    std::string bodyGuide_ = "look00.active";
    std::string hammerGuide_ = "hammer00";
    Ref<GameObject> guide_;
    Kind kind_ = Kind::Body;
    std::unique_ptr<paint::PaintCanvas> canvas_;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace hh
