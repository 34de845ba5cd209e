#pragma once

// The pointer on the workshop's canvas, as a player's mouse or finger moves it.

#include <functional>
#include <utility>
#include <vector>

#include "lobby/paint/PaintableTexture.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace hh::test {

// The screen point over a pixel of the canvas, through the workshop camera.
inline Vec2 canvasScreenPoint(World& w, int x, int y) {
    auto& model = *w.findFirst<PaintableTexture>(true);
    const Image& p = model.picture();
    Vec2 local{(x + 0.5f - p.width() * 0.5f) / 100, (y + 0.5f - p.height() * 0.5f) / 100};
    Vec2 at = model.transform().transformPoint(local);
    Vec3 s = Camera::main(w)->worldToScreenPoint(Vec3(at, 0));
    return {s.x, s.y};
}

// A press, a drag through the given pixels and a release, one frame each.
inline void dragOnCanvas(World& w, const std::vector<std::pair<int, int>>& pixels,
                         const std::function<void()>& frame) {
    Input& in = w.service<Input>();
    for (size_t i = 0; i < pixels.size(); ++i) {
        Vec2 s = canvasScreenPoint(w, pixels[i].first, pixels[i].second);
        if (i == 0)
            in.pointerDown(Input::kMouseSource, s);
        else
            in.pointerMove(Input::kMouseSource, s);
        in.mouseMove(s);
        frame();
    }
    in.pointerUp(Input::kMouseSource,
                 canvasScreenPoint(w, pixels.back().first, pixels.back().second));
    frame();
}

}  // namespace hh::test
