/*
 * Holds a pixel grid and offers clipped drawing, bilinear scaling, mirroring and cropping. Row 0
 * is the bottom row, as the bottom-up export and import show. Coordinates outside the image are
 * tolerated by the pixel accessors, and the methods that return a new image build it through the
 * size-checking constructor, so an impossible size yields an empty image.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace hh {

// A side that is not positive or exceeds kMaxSide returns before a size or pixels are stored.
Image::Image(int width, int height, Color32 fill) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    width_ = width;
    height_ = height;
    // The cast makes the product a size_t, so it is not computed in int.
    pixels_.assign(static_cast<size_t>(width) * height, fill);
}

// Outside the image the answer is transparent black.
Color32 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[indexOf(x, y)];
}

void Image::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[indexOf(x, y)] = c;
}

void Image::fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

// Clips to the image: x = -2 with w = 5 fills columns 0 to 2. A rectangle wholly outside leaves
// the loops empty.
void Image::fillRect(int x, int y, int w, int h, Color32 c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) pixels_[indexOf(xx, yy)] = c;
}

namespace {
Color toColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// Clamps first so the cast cannot wrap, then rounds to nearest: 0.5 gives 127.5 and so 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Image::sampleBilinear(float u, float v) const {
    if (empty()) return Color::clear();
    // Texel centres sit at (i + 0.5) / size.
    float fx = std::clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    float fy = std::clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    // The clamp keeps fx and fy from being negative, so the cast rounds down. At width 4, u = 0.5
    // gives fx = 1.5: columns 1 and 2, mixed half and half.
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // At the last column or row the neighbour is the texel itself, which keeps the lookup inside.
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float tx = fx - x0, ty = fy - y0;
    Color a = toColor(pixel(x0, y0)), b = toColor(pixel(x1, y0));
    Color c = toColor(pixel(x0, y1)), d = toColor(pixel(x1, y1));
    // Blends along x in both rows, then between the rows along y.
    auto mix = [&](float p, float q, float r, float s) {
        return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// Samples at the output pixels' centres: from width 4 to 2, pixel 0 averages columns 0 and 1, and
// pixel 1 columns 2 and 3. At most four texels feed a pixel, so stronger shrinking skips some.
Image Image::resizedBilinear(int width, int height) const {
    Image out(width, height);
    if (out.empty() || empty()) return out;
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Color c = sampleBilinear((x + 0.5f) / width, (y + 0.5f) / height);
            out.setPixel(x, y, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
        }
    }
    return out;
}

Image Image::flippedHorizontally() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.setPixel(width_ - 1 - x, y, pixel(x, y));
    return out;
}

// The result holds only the part inside the image and may be smaller than asked: x = -1 with w = 3
// gives at most 2 columns. Without overlap the size is not positive and the image is empty.
Image Image::subImage(int x, int y, int w, int h) const {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    Image out(x1 - x0, y1 - y0);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) out.setPixel(xx - x0, yy - y0, pixel(xx, yy));
    return out;
}

std::vector<Color32> Image::pixelsBottomUp() const {
    std::vector<Color32> out;
    out.reserve(pixels_.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(pixel(x, y));
    return out;
}

// Takes the order pixelsBottomUp produces. Only the total count is compared, so the caller must
// supply rows of this image's width; on a mismatch nothing changes.
bool Image::setPixelsBottomUp(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) return false;
    size_t i = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, pixels[i++]);
    return true;
}

}  // namespace hh
