/*
 * Keeps the painted picture on a canvas and mirrors it to a texture on the model's sprite. Screen
 * points become picture pixels through pixelUnder or pixelAt, the tools change the canvas with
 * them, and show copies the result to the texture. The canvas is the source that saving reads, so
 * a change made to it without show would be saved but not seen. awake creates both, and must run
 * before any tool.
 */
#include "lobby/paint/PaintableTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/image/Png.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"

namespace hh {

void PaintableTexture::visitFields(FieldVisitor& v) {
    v.field("PNGName", PNGName);
    v.field("width", width_);
    v.field("height", height_);
    v.field("bodyGuide", bodyGuide_);
    v.field("hammerGuide", hammerGuide_);
    v.field("guide", guide_);
}

void PaintableTexture::awake() {
    // A size outside 1 to 1024 falls back to the default, each side by itself: 2000 by 200 becomes
    // 360 by 200.
    if (width_ < 1 || width_ > 1024) width_ = 360;
    if (height_ < 1 || height_ > 1024) height_ = 300;
    // A blank canvas: what the player does not paint stays see-through on the character.
    canvas_ = std::make_unique<paint::PaintCanvas>(Image(width_, height_, Color32{0, 0, 0, 0}));
    texture_ = std::make_shared<Texture2D>(canvas_->picture(), "paintable");
    if (auto* r = gameObject().getComponent<SpriteRenderer>())
        r->setSprite(Sprite::whole(texture_));
    placeGuide();
}

void PaintableTexture::setKind(Kind k) {
    kind_ = k;
    placeGuide();
}

void PaintableTexture::placeGuide() {
    GameObject* g = guide_.get();
    auto* r = g ? g->getComponent<SpriteRenderer>() : nullptr;
    if (!r) return;
    r->setSprite(kind_ == Kind::Body ? bodyGuide_ : hammerGuide_);
    // The guide's frame lies on the canvas's frame, whatever the guide's own pivot.
    auto sprite = r->sprite();
    if (!sprite) return;
    Vec2 size = sprite->sizeInUnits();
    // Moves the guide by its pivot's distance from the centre. A guide 2 units high with its pivot
    // at the bottom gives (0 - 0.5) * 2 = -1, so it spans -1 to 1 around the canvas centre.
    Vec2 offset{(sprite->pivot.x - 0.5f) * size.x, (sprite->pivot.y - 0.5f) * size.y};
    g->transform().setLocalPosition(Vec3(offset, g->transform().localPosition().z));
}

std::optional<PaintPixel> PaintableTexture::pixelUnder(Vec2 screenPoint) const {
    Camera* camera = Camera::main(world());
    if (!camera) return std::nullopt;
    Vec3 w = camera->screenToWorldPoint(Vec3(screenPoint, 0));
    // Going through the model's own space keeps the pixel right wherever the model and camera
    // stand.
    Vec2 local = transform().inverseTransformPoint(Vec2(w.x, w.y));
    // The sprite is the whole texture at 100 pixels per unit, pivot at its centre.
    double px = std::floor(local.x * 100.0 + width_ * 0.5);
    // At height 300 the centre, local y 0, is pixel 150. Floor matters just below the edge: -0.5
    // becomes -1 and stays outside, where a plain cast would give 0, a pixel of the picture.
    double py = std::floor(local.y * 100.0 + height_ * 0.5);
    // Far outside, only the direction matters; the bound keeps the numbers ints.
    constexpr double kFar = 100000;
    return PaintPixel{static_cast<int>(std::clamp(px, -kFar, kFar)),
                      static_cast<int>(std::clamp(py, -kFar, kFar))};
}

std::optional<PaintPixel> PaintableTexture::pixelAt(Vec2 screenPoint) const {
    auto p = pixelUnder(screenPoint);
    // The last valid pixel is width_ - 1, so a point exactly on the right or top edge is outside.
    if (!p || p->x < 0 || p->y < 0 || p->x >= width_ || p->y >= height_) return std::nullopt;
    return p;
}

void PaintableTexture::show() {
    texture_->setImage(canvas_->picture());
    texture_->apply();
}

void PaintableTexture::beginStroke(paint::PaintCanvas::Tool tool, PaintPixel at) {
    canvas_->beginStroke(tool, at.x, at.y);
    show();
}

void PaintableTexture::continueStroke(PaintPixel at) {
    canvas_->continueStroke(at.x, at.y);
    show();
}

void PaintableTexture::endStroke() {
    canvas_->endStroke();
}

void PaintableTexture::fill(PaintPixel at) {
    canvas_->fill(at.x, at.y);
    show();
}

void PaintableTexture::stamp(const Image& picture, PaintPixel at) {
    canvas_->stamp(picture, at.x, at.y);
    show();
}

bool PaintableTexture::undo() {
    // False means the canvas had nothing to take back, and the texture needs no refresh.
    if (!canvas_->undo()) return false;
    show();
    return true;
}

void PaintableTexture::replace(const Image& picture) {
    canvas_->replace(picture);
    show();
}

std::vector<uint8_t> PaintableTexture::encodeToPNG() const {
    return encodePng(canvas_->picture());
}

}  // namespace hh
