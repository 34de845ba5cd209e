#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

// Standard alphabet with '=' padding.
std::string base64Encode(std::span<const uint8_t> bytes);
inline std::string base64Encode(std::string_view text) {
    return base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
// Null on any character outside the alphabet, bad padding or a length that is not whole.
// Line breaks are skipped, as mail-style encoders insert them.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace hh
