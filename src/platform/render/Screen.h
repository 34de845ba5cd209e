#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace hh {

// The size of the picture a World is shown in, in pixels. Headless runs keep the default
// landscape size; the window backend writes the drawable size every frame.
class Screen : public WorldService {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Screen(World&) {}
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void setSize(int width, int height) {
        if (width > 0 && height > 0) width_ = width, height_ = height;
    }

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace hh
