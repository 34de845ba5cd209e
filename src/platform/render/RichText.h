#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

// A piece of text in one colour; no colour means the text's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs at <color=#RRGGBB>…</color> (also #RRGGBBAA, nesting allowed).
// Anything that is not a well-formed colour tag stays as literal text, so typed chat with a
// stray '<' shows as typed.
std::vector<TextRun> parseRichText(std::string_view text);
// The text without its colour tags.
std::string stripRichText(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA" (also without '#').
std::optional<Color> parseHtmlColor(std::string_view text);

}  // namespace hh
