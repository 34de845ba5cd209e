#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hh::editor {

// One string as a level file holds it: its byte count as a variable-length integer in groups of
// seven bits, least significant group first, then the UTF-8 bytes.
std::string encodeLengthPrefixed(std::string_view text);

// The string at the start of `bytes`; none when the prefix is malformed, claims more bytes than
// there are, or the text is not valid UTF-8. Bytes after the string are ignored.
std::optional<std::string> decodeLengthPrefixed(std::string_view bytes);
// The same, leaving only the string in `bytes`; false (and `bytes` as it was) when it fails.
bool decodeLengthPrefixedInPlace(std::string& bytes);

bool isValidUtf8(std::string_view text);

}  // namespace hh::editor
