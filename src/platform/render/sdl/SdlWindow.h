#pragma once

#include <functional>
#include <memory>
#include <string>

#include "SdlPainter.h"
#include "platform/image/Image.h"

struct SDL_Window;
union SDL_Event;

namespace hh {

struct WindowOptions {
    std::string title = "hookhammer";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// The desktop window: SDL video start-up, a resizable landscape window (or desktop fullscreen),
// a renderer synchronised to the display, and the event pump.
class SdlWindow {
  public:
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options,
                                           const std::filesystem::path& fontFile, Log& log,
                                           std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drawable size in pixels (differs from the window size on high-density displays).
    int drawableWidth() const;
    int drawableHeight() const;
    void setFullscreen(bool on);

    // Calls `handle` for every pending event; false once the window was asked to close.
    bool pollEvents(const std::function<void(const SDL_Event&)>& handle);
    void draw(const DrawList& list);
    void present();
    Image readImage() const;
    SDL_Window* handle() const { return window_; }

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace hh
