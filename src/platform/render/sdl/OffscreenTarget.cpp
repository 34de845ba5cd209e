#include "OffscreenTarget.h"

#include <SDL.h>

#include <fstream>

#include "SdlPainter.h"
#include "platform/image/Png.h"

namespace hh {

struct OffscreenTarget::Sdl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    ~Sdl() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenTarget::OffscreenTarget(std::unique_ptr<Sdl> sdl, int width, int height)
    : sdl_(std::move(sdl)), width_(width), height_(height) {}

OffscreenTarget::~OffscreenTarget() = default;

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height,
                                                         const std::filesystem::path& fontFile,
                                                         Log& log, std::string* error) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        if (error) *error = "picture size out of range";
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();
    sdl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (sdl->surface) sdl->renderer = SDL_CreateSoftwareRenderer(sdl->surface);
    if (!sdl->renderer) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
    sdl->painter = std::make_unique<SdlPainter>(sdl->renderer, fontFile, log);
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(sdl), width, height));
}

void OffscreenTarget::draw(const DrawList& list) {
    sdl_->painter->draw(list);
}

int OffscreenTarget::widestTextPixels() const {
    return sdl_->painter->widestTextPixels();
}

Image OffscreenTarget::readImage() const {
    return readRendererPixels(sdl_->renderer);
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
