#pragma once

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "RichText.h"
#include "TextAnchor.h"
#include "Texture2D.h"
#include "platform/core/Math.h"

namespace hh {

// Text is drawn at most this wide and this many lines tall: other players' text reaches the
// renderer, and one 80,000-character line would ask for a surface of hundreds of megabytes.
inline constexpr int kMaxTextLinePixels = 4096;
inline constexpr size_t kMaxTextLines = 64;
inline constexpr size_t kMaxTextRunBytes = 2048;

// What one frame shows, in screen pixels with the origin at the bottom-left, in drawing order.
// Built from a World's render state without any window, so tests can read where things land;
// a backend only has to draw it.

// A textured (or, without texture, flat) quadrilateral; corners and uvs in the order
// bottom-left, bottom-right, top-right, top-left of the picture (v = 0 at its bottom).
struct DrawQuad {
    std::shared_ptr<const Texture2D> texture;
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    Color color = Color::white();
    std::optional<Rect> clip;  // screen pixels; only what is inside shows
};

struct DrawLine {
    std::vector<Vec2> points;
    float width = 1;  // pixels
    Color color = Color::white();
};

// Text laid out in its own pixel space (y up) and mapped to the screen by `frame`; the block
// is aligned inside `box` (a zero-size box is an anchor point).
struct DrawText {
    std::vector<TextRun> runs;
    Color color = Color::white();
    float fontPx = 24;
    Affine2 frame;
    Rect box;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::optional<Rect> clip;
};

struct LightSpot {
    Vec2 center;
    float radius = 0;  // pixels
    float intensity = 1;
};

// The night: the screen darkened except where lights shine.
struct DrawDarkness {
    Color darkness;
    std::vector<LightSpot> lights;
};

using DrawItem = std::variant<DrawQuad, DrawLine, DrawText, DrawDarkness>;

struct DrawList {
    Vec2 screen{1280, 720};
    Color clearColor = Color::black();
    std::vector<DrawItem> items;
};

}  // namespace hh
