/*
 * Shows draw lists in an SDL window along one of two paths, chosen once in open(). With an
 * accelerated renderer a GPU painter draws them; with SDL's software renderer the painter stays
 * null, and that null is what sends draw() on to drawInSoftware(), where a CPU picture is uploaded
 * to a texture and copied to the window. Either way nothing appears until present(). Both paths
 * and the event pump work in drawable pixels, which can differ from the window's own size.
 */
#include "SdlWindow.h"

#include <SDL.h>

#include "SdlPainter.h"
#include "SoftwarePainter.h"
#include "platform/core/Log.h"
#include "platform/input/sdl/SdlInput.h"

namespace hh {

struct SdlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    // Without a GPU the frame is drawn by our software renderer and shown as one picture:
    // SDL's own software triangles are several times slower.
    bool software = false;
    // The font path and log are kept because drawInSoftware() builds its painter late, and again
    // after a size change. The log is only borrowed, so it must outlive the window.
    std::filesystem::path fontFile;
    Log* log = nullptr;
    std::unique_ptr<SoftwarePainter> soft;
    SDL_Texture* frame = nullptr;

    // Textures belong to the renderer and the renderer to the window, so they go in that order.
    // The painters are reset by hand because members are destroyed only after this body, when the
    // renderer would already be gone. Handles may be null here: open() drops a half-built Sdl when
    // a step fails.
    ~Sdl() {
        if (frame) SDL_DestroyTexture(frame);
        soft.reset();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {}

SdlWindow::~SdlWindow() = default;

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
    auto sdl = std::make_unique<Sdl>();  // from here on quits the subsystem again on failure
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!sdl->window) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, rflags);
    if (!sdl->renderer) {
        log.warning(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl->renderer) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Looks at what was really created, not at which of the two calls succeeded. If the query
    // itself fails, the renderer counts as accelerated.
    sdl->software =
        SDL_GetRendererInfo(sdl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    sdl->fontFile = fontFile;
    sdl->log = &log;
    if (!sdl->software) sdl->painter = std::make_unique<SdlPainter>(sdl->renderer, fontFile, log);
    std::unique_ptr<SdlWindow> w(new SdlWindow(std::move(sdl)));
    w->fullscreen_ = options.fullscreen;
    return w;
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    // The size stays 0 when SDL cannot tell it, and drawInSoftware() then skips the frame.
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
    return h;
}

void SdlWindow::setFullscreen(bool on) {
    // A refused switch leaves fullscreen() reporting the old mode.
    if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

bool SdlWindow::pumpEvents(Input& input) {
    // SDL gives mouse positions in window units while Input takes drawable pixels, so both sizes
    // go along with each event: if a 1280-unit window has 2560 pixels across, x = 100 means pixel
    // 200.
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(sdl_->window, &windowW, &windowH);
    int drawW = drawableWidth(), drawH = drawableHeight();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A quit request does not end the loop; the rest of the queue is still delivered.
        if (e.type == SDL_QUIT) open = false;
        feedSdlEvent(e, input, windowW, windowH, drawW, drawH);
    }
    return open;
}

void SdlWindow::followTextInput(const Input& input) {
    syncSdlTextInput(input);
}

void SdlWindow::draw(const DrawList& list) {
    if (sdl_->painter) {
        sdl_->painter->draw(list);
        return;
    }
    drawInSoftware(list);
}

void SdlWindow::drawInSoftware(const DrawList& list) {
    Sdl& s = *sdl_;
    const int w = drawableWidth(), h = drawableHeight();
    if (w <= 0 || h <= 0 || w > Image::kMaxSide || h > Image::kMaxSide) return;
    // Canvas and texture are replaced together, so the upload below can rely on equal sizes. The
    // new painter starts with empty text and tint caches.
    if (!s.soft || s.soft->canvas().width() != w || s.soft->canvas().height() != h) {
        s.soft = std::make_unique<SoftwarePainter>(w, h, s.fontFile, *s.log);
        if (s.frame) SDL_DestroyTexture(s.frame);
        s.frame = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                    w, h);
        // The painter already has the new size, so later frames stop at the null check below,
        // without another attempt or log entry until the size changes.
        if (!s.frame) {
            s.log->error(std::string("SDL texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(s.frame, SDL_BLENDMODE_NONE);
    }
    if (!s.frame) return;
    s.soft->draw(list);
    // Canvas rows are packed with the top row first, so the pitch is exactly four bytes per pixel.
    SDL_UpdateTexture(s.frame, nullptr, s.soft->canvas().data(), w * 4);
    SDL_RenderCopy(s.renderer, s.frame, nullptr, nullptr);
}

void SdlWindow::present() {
    SDL_RenderPresent(sdl_->renderer);
}

Image SdlWindow::readImage() const {
    return readRendererPixels(sdl_->renderer);
}

}  // namespace hh
