#pragma once

#include <string>
#include <string_view>

namespace hh::accounts {

// `bytes` random bytes from the kernel, as lowercase hex.
std::string randomHex(size_t bytes);
// SHA-256 of the text, as lowercase hex: how high-entropy secrets (session tokens, device
// keys) are stored, so a copy of the database hands out no working credential.
std::string sha256Hex(std::string_view text);

}  // namespace hh::accounts
