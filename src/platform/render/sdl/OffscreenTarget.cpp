/*
 * Draws lists into a memory canvas through a SoftwarePainter and hands the result out as an opaque
 * image or PNG file. Two free functions serve other callers: one reads an SDL renderer's pixels
 * back into an Image, the other writes any Image to disk.
 */
#include "OffscreenTarget.h"

#include <SDL.h>

#include <fstream>

#include "SdlPainter.h"
#include "SoftwarePainter.h"
#include "platform/image/Png.h"

namespace hh {

OffscreenTarget::OffscreenTarget(std::unique_ptr<SoftwarePainter> painter)
    : painter_(std::move(painter)) {}

// Defined here because the header only forward-declares SoftwarePainter, and destroying the
// unique_ptr needs the full type.
OffscreenTarget::~OffscreenTarget() = default;

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height,
                                                         const std::filesystem::path& fontFile,
                                                         Log& log, std::string* error) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        if (error) *error = "picture size out of range";
        return nullptr;
    }
    // Uses new directly because make_unique cannot reach the private constructor.
    return std::unique_ptr<OffscreenTarget>(
        new OffscreenTarget(std::make_unique<SoftwarePainter>(width, height, fontFile, log)));
}

int OffscreenTarget::width() const {
    return painter_->canvas().width();
}

int OffscreenTarget::height() const {
    return painter_->canvas().height();
}

void OffscreenTarget::draw(const DrawList& list) {
    painter_->draw(list);
}

int OffscreenTarget::widestTextPixels() const {
    return painter_->widestTextPixels();
}

Image OffscreenTarget::readImage() const {
    Image img = painter_->canvas();
    // What is on screen is opaque, whatever alpha the blending left behind.
    uint8_t* p = img.data();
    // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < img.byteSize(); i += 4) p[i] = 255;
    return img;
}

bool OffscreenTarget::savePng(const std::filesystem::path& file, std::string* error) const {
    return writePngFile(readImage(), file, error);
}

// Returns an empty image when the output has no size or the read fails, so callers test empty().
Image readRendererPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Image img(w, h);
    if (img.empty()) return img;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4) != 0)
        return Image();
    // What is on screen is opaque; the read-back alpha of a cleared surface is not meaningful.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = img.pixel(x, y);
            c.a = 255;
            img.setPixel(x, y, c);
        }
    return img;
}

bool writePngFile(const Image& image, const std::filesystem::path& file, std::string* error) {
    auto bytes = encodePng(image);
    // Checked before the file is opened, since opening truncates whatever is already there.
    if (bytes.empty()) {
        if (error) *error = "nothing to write";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also shows up here, because writing to a stream in a failed state does
    // nothing.
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace hh
