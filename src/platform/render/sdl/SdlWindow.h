#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/image/Image.h"
#include "platform/render/DrawList.h"

namespace hh {

class Input;
class Log;

struct WindowOptions {
    std::string title = "hookhammer";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// The desktop window: SDL video start-up, a resizable landscape window (or desktop fullscreen),
// a renderer synchronised to the display, and the event pump into a World's input. Callers
// never see SDL: the window speaks in our input, draw lists and images.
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
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);

    // Feeds every pending event into `input` (positions in drawable pixels, origin at the
    // bottom-left); false once the window was asked to close.
    bool pumpEvents(Input& input);
    // Turns text entry (and the IME) on or off as the focused text field asks.
    void followTextInput(const Input& input);
    void draw(const DrawList& list);
    void present();
    Image readImage() const;

  private:
    struct Sdl;
    explicit SdlWindow(std::unique_ptr<Sdl> sdl);
    void drawInSoftware(const DrawList& list);
    std::unique_ptr<Sdl> sdl_;
    bool fullscreen_ = false;
};

}  // namespace hh
