#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace hh {

class Log;

// SDL_ttf and the CJK font at every pixel size asked for; both painters draw text with it.
class FontShelf {
  public:
    FontShelf(std::filesystem::path fontFile, Log& log);
    ~FontShelf();
    FontShelf(const FontShelf&) = delete;
    FontShelf& operator=(const FontShelf&) = delete;

    bool hasFont() const { return !fontFile_.empty(); }
    // Null when the font cannot be opened (reported once).
    TTF_Font* font(int px);
    // One run rendered white with its coverage as alpha (the run's colour comes at drawing);
    // null on failure. The caller frees it.
    SDL_Surface* renderRun(const std::string& text, int px);

  private:
    std::filesystem::path fontFile_;
    Log& log_;
    bool ttfReady_ = false;
    bool reportedFontFailure_ = false;
    std::map<int, TTF_Font*> fonts_;
};

// One run of a text block where it lands on the screen: corners bottom-left, bottom-right,
// top-right, top-left in screen pixels (origin bottom-left), the picture's top row at the top.
struct PlacedTextRun {
    std::string text;
    int px = 0;
    std::array<Vec2, 4> corners;
    Color color;
};

// The font size a text block is drawn at.
int textPixelSize(const DrawText& t);

// Lays the block out line by line, cut to the bounded width and line count, aligned in its
// box. `pictureSize` gives the width and height of a run's rendered picture, or nothing when
// it cannot be drawn (the run is left out).
std::vector<PlacedTextRun> layoutText(
    const DrawText& t, TTF_Font* font,
    const std::function<std::optional<std::pair<int, int>>(const std::string&)>& pictureSize);

}  // namespace hh
