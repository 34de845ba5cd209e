#include "OffscreenTarget.h"

#include <SDL.h>

#include <fstream>

#include "platform/image/Png.h"

namespace hh {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height,
                                                         const std::filesystem::path& fontFile,
                                                         Log& log, std::string* error) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        if (error) *error = "picture size out of range";
        return nullptr;
    }
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->width_ = width;
    t->height_ = height;
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (t->surface_) t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
    t->painter_ = std::make_unique<SdlPainter>(t->renderer_, fontFile, log);
    return t;
}

OffscreenTarget::~OffscreenTarget() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::draw(const DrawList& list) {
    painter_->draw(list);
}

Image OffscreenTarget::readImage() const {
    return readRendererPixels(renderer_);
}

bool OffscreenTarget::savePng(const std::filesystem::path& file, std::string* error) const {
    return writePngFile(readImage(), file, error);
}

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
    if (bytes.empty()) {
        if (error) *error = "nothing to write";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace hh
