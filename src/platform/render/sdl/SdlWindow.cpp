#include "SdlWindow.h"

#include <SDL.h>

#include "OffscreenTarget.h"
#include "platform/core/Log.h"

namespace hh {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options,
                                           const std::filesystem::path& fontFile, Log& log,
                                           std::string* error) {
    // Touch and mouse reach the game as one stream already; SDL's mirrored events would double it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->renderer_) {
        log.warning(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    w->painter_ = std::make_unique<SdlPainter>(w->renderer_, fontFile, log);
    return w;
}

SdlWindow::~SdlWindow() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::pollEvents(const std::function<void(const SDL_Event&)>& handle) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        handle(e);
    }
    return open;
}

void SdlWindow::draw(const DrawList& list) {
    painter_->draw(list);
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

Image SdlWindow::readImage() const {
    return readRendererPixels(renderer_);
}

}  // namespace hh
