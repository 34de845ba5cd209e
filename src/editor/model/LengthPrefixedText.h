#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hh::editor {

// One string as a level file holds it: its byte count as a variable-length integer in groups of
// seven bits, least significant group first, then the UTF-8 bytes.
std::string encodeLengthPrefixed(std::string_view text);

// Room for the longest prefix. A text written into a buffer after this many bytes gets its prefix
// put just before it by prefixInPlace, which returns the whole string as a file holds it, so a
// large text is never copied to be prefixed.
inline constexpr size_t kLengthPrefixRoom = 5;
std::string_view prefixInPlace(char* buffer, size_t size);

// The string at the start of `bytes`; none when the prefix is malformed, claims more bytes than
// there are, or the text is not valid UTF-8. Bytes after the string are ignored.
std::optional<std::string> decodeLengthPrefixed(std::string_view bytes);
// The same, leaving only the string in `bytes`; false (and `bytes` as it was) when it fails.
bool decodeLengthPrefixedInPlace(std::string& bytes);
// The string at the start of `bytes` where it lies in them; none as for decodeLengthPrefixed.
std::optional<std::string_view> findLengthPrefixed(std::string_view bytes);
// True when `bytes` are one string and nothing after it.
bool isWholeLengthPrefixed(std::string_view bytes);
// What a damaged file still holds: after a prefix that claims more bytes than there are, the
// bytes there are; with bytes after the string, the string and then those bytes as further
// entries (the whole rest when it starts with an entry separator: the prefix was cut short).
// Empty when the prefix does not parse or the text is not UTF-8.
std::string recoverLengthPrefixed(std::string_view bytes);

bool isValidUtf8(std::string_view text);

}  // namespace hh::editor
