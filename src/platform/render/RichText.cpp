/*
 * Turns colour-tagged text into runs by scanning once from left to right with a stack of open
 * colours. Text gathers in a buffer that is flushed as a run when a valid tag changes the stack,
 * and once more at the end. Stripping reuses the same scan and joins the runs, so both agree on
 * what counts as a tag.
 */
#include "RichText.h"

namespace hh {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    // Only even lengths pass, so reading s[i + 1] below stays in range. "FF8000" gives 255, 128, 0
    // and keeps the preset alpha of 255.
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::vector<TextRun> parseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> c;
        if (!stack.empty()) c = stack.back();
        // Joins neighbours of equal colour: "a<color=#FF0000></color>b" comes out as the single
        // run "ab".
        if (!runs.empty() && runs.back().color == c)
            runs.back().text += current;
        else
            runs.push_back({current, c});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (rest.rfind("<color=", 0) == 0) {
                size_t close = rest.find('>');
                if (close != std::string_view::npos) {
                    if (auto c = parseHtmlColor(rest.substr(7, close - 7))) {
                        // Flush before touching the stack, because flush takes the colour from its
                        // top.
                        flush();
                        stack.push_back(*c);
                        i += close + 1;
                        continue;
                    }
                }
            } else if (rest.rfind("</color>", 0) == 0 && !stack.empty()) {
                flush();
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        // A refused tag loses nothing: just its '<' is taken here, and the scan goes on with the
        // next character.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (auto& r : parseRichText(text)) out += r.text;
    return out;
}

}  // namespace hh
