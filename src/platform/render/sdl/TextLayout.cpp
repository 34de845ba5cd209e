/*
 * Opens the font at the sizes asked for and turns a text block into runs with screen corners.
 * layoutText() splits the block into lines, cuts and measures the runs, aligns the whole block in
 * its box, then places each run by the size of its rendered picture. That size comes from a
 * callback, so the layout does not depend on how a painter stores its pictures.
 */
#include "TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"

namespace hh {
namespace {

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
};

// There is at least one line, and blank ones are kept so that they take up height: "a\n\nb" gives
// three lines, the middle one without runs. A run that spans a line break keeps its colour on both
// sides.
std::vector<TextLine> splitLines(const std::vector<TextRun>& runs) {
    std::vector<TextLine> lines(1);
    for (const TextRun& run : runs) {
        size_t start = 0;
        while (true) {
            size_t nl = run.text.find('\n', start);
            std::string piece =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.empty()) lines.back().runs.push_back({piece, run.color});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

// Keeps the part of a run that fits in `roomPx` pixels (whole characters).
void cutRunToWidth(TTF_Font* font, std::string& text, int roomPx) {
    text.resize(utf8PrefixWithin(text, kMaxTextRunBytes));
    int extent = 0, count = 0;
    if (roomPx <= 0) {
        text.clear();
        return;
    }
    // If measuring fails, the text stays as the byte limit left it.
    if (TTF_MeasureUTF8(font, text.c_str(), roomPx, &extent, &count) != 0) return;
    size_t bytes = 0;
    // `count` is in characters but resize() needs bytes, so this walks to the lead byte of the
    // first character that does not fit. For "aéb" (4 bytes) and a count of 2 it stops at byte 3,
    // keeping "aé" whole.
    for (int chars = 0; bytes < text.size(); ++bytes) {
        bool lead = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (lead && chars++ == count) break;
    }
    text.resize(bytes);
}

}  // namespace

FontShelf::FontShelf(std::filesystem::path fontFile, Log& log)
    : fontFile_(std::move(fontFile)), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.error(std::string("SDL_ttf: ") + TTF_GetError());
    if (fontFile_.empty()) log_.warning("no CJK font found: texts are not drawn");
}

FontShelf::~FontShelf() {
    // Fonts have to be closed before TTF_Quit(). Sizes that failed to open are stored as null.
    for (auto& [px, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* FontShelf::font(int px) {
    if (fontFile_.empty()) return nullptr;
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfReady_ ? TTF_OpenFontIndex(fontFile_.c_str(), px, 0) : nullptr;
    if (!f && !reportedFontFailure_) {
        reportedFontFailure_ = true;
        log_.error("cannot open font " + fontFile_.string() + ": " + TTF_GetError());
    }
    // A null is stored too, so a size that failed is not opened again for every text.
    fonts_[px] = f;
    return f;
}

SDL_Surface* FontShelf::renderRun(const std::string& text, int px) {
    TTF_Font* f = font(px);
    if (!f) return nullptr;
    return TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
}

int textPixelSize(const DrawText& t) {
    // Bounds the shelf to 253 possible sizes: 11.5 rounds to 12, 0 becomes 4 and 1000 becomes 256.
    return std::clamp(static_cast<int>(std::lround(t.fontPx)), 4, 256);
}

std::vector<PlacedTextRun> layoutText(
    const DrawText& t, TTF_Font* font,
    const std::function<std::optional<std::pair<int, int>>(const std::string&)>& pictureSize) {
    std::vector<PlacedTextRun> placed;
    if (!font) return placed;
    const int px = textPixelSize(t);
    int lineSkip = TTF_FontLineSkip(font);
    auto lines = splitLines(t.runs);
    if (lines.size() > kMaxTextLines) lines.resize(kMaxTextLines);
    int blockW = 0;
    for (auto& line : lines) {
        for (auto& run : line.runs) {
            // The room shrinks with each run, so the limit holds for the whole line and not for
            // each run.
            cutRunToWidth(font, run.text, kMaxTextLinePixels - line.width);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
            line.width += w;
        }
        blockW = std::max(blockW, line.width);
    }
    float blockH = static_cast<float>(lineSkip * lines.size());
    Vec2 f = anchorFraction(t.alignment);
    // With a box at x = 100, 400 wide, a block 200 wide and a fraction of 0.5, the block starts at
    // 200. A block larger than its box sticks out by the same fractions.
    float blockX = t.box.x + (t.box.width - blockW) * f.x;
    float blockY = t.box.y + (t.box.height - blockH) * f.y;
    // Screen y grows upwards, so lines start at the block's top edge and step down.
    float top = blockY + blockH;
    for (auto& line : lines) {
        float x = blockX + (blockW - line.width) * f.x;
        for (auto& run : line.runs) {
            auto size = pictureSize(run.text);
            // A run without a picture takes no room; the next one moves up to its place.
            if (!size) continue;
            const float w = static_cast<float>(size->first), y0 = top - size->second;
            PlacedTextRun p;
            p.px = px;
            p.corners = {t.frame.apply({x, y0}), t.frame.apply({x + w, y0}),
                         t.frame.apply({x + w, top}), t.frame.apply({x, top})};
            // A colour tag replaces the text's colour but keeps its fading alpha.
            p.color = t.color;
            if (run.color)
                p.color = {run.color->r, run.color->g, run.color->b, run.color->a * t.color.a};
            p.text = std::move(run.text);
            placed.push_back(std::move(p));
            x += w;
        }
        top -= lineSkip;
    }
    return placed;
}

}  // namespace hh
