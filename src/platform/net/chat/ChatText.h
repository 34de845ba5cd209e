#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hh::net {

// Chat lines are UTF-8 on the wire but counted the way the interface counts them: in UTF-16
// units, so a character outside the basic plane (most emoji) counts two.
bool isValidUtf8(std::string_view s);
size_t utf16Units(std::string_view utf8);
// The longest prefix of at most `maxUnits` UTF-16 units that does not split a character.
std::string cutToUtf16Units(std::string_view utf8, size_t maxUnits);
// A peer's text made safe for rich-text labels: "<" becomes the full-width "＜", so no tag can
// be formed, and control characters other than the line feed are dropped.
std::string escapeMarkup(std::string_view text);

}  // namespace hh::net
