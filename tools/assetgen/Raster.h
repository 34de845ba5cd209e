#pragma once

#include <vector>

#include "platform/image/Image.h"

namespace hh::assetgen {

// Anti-aliased filled shapes on an image, in pixel coordinates (origin bottom-left), blended
// over what is there. Enough to draw clear placeholder shapes.
class Raster {
  public:
    explicit Raster(Image& image) : img_(image) {}

    void ellipse(Vec2 centre, Vec2 radii, Color32 c);
    void circle(Vec2 centre, float r, Color32 c) { ellipse(centre, {r, r}, c); }
    void roundRect(Rect r, float radius, Color32 c);
    void polygon(const std::vector<Vec2>& points, Color32 c);
    void line(Vec2 a, Vec2 b, float width, Color32 c);
    // A vertical gradient over the whole picture.
    void gradient(Color32 bottom, Color32 top);

  private:
    template <class Coverage>
    void shade(Rect bounds, Color32 c, Coverage&& coverage);
    void blend(int x, int y, Color32 c, float coverage);
    Image& img_;
};

Color32 rgb(int r, int g, int b, int a = 255);
Color32 darker(Color32 c, float k = 0.6f);

}  // namespace hh::assetgen
