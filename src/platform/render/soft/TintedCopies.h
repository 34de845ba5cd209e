#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "platform/image/Image.h"
#include "platform/render/Texture2D.h"

namespace hh {

// Textures with a tint already multiplied in, for big tinted pictures (parallax layers at
// night, faded panels): drawing a copy skips the per-pixel multiply, and the copy is made
// only when the picture covers more pixels than it has texels. Entries unused for a few
// frames go, and the copies never take more than a fixed budget of memory.
class TintedCopies {
  public:
    static constexpr size_t kDefaultBudgetBytes = 64u << 20;
    static constexpr uint64_t kKeepFrames = 30;

    explicit TintedCopies(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // The tinted copy to draw instead of `texture`, or null to draw the texture tinted as it
    // is (too small to pay off, or over the budget).
    const Image* find(const std::shared_ptr<const Texture2D>& texture, Color32 tint,
                      float coveredPixels);
    // Ends a frame: forgets copies not drawn lately and those of textures that are gone.
    void endFrame();
    size_t bytes() const { return bytes_; }

  private:
    struct Copy {
        std::weak_ptr<const Texture2D> source;
        uint64_t version = 0;
        Image image;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<const Texture2D*, uint32_t>;

    std::map<Key, Copy> copies_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
};

// Every texel multiplied by `tint`, as the rasterizer multiplies while drawing.
Image tintedImage(const Image& image, Color32 tint);

}  // namespace hh
