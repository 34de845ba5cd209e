#pragma once

#include <string>
#include <string_view>

namespace hh::realtime {

// Salted PBKDF2-HMAC-SHA256, stored as "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string hashPassword(std::string_view password, unsigned iterations = 100000);
// Constant time in the password; false for a malformed stored hash.
bool verifyPassword(std::string_view password, std::string_view stored);

}  // namespace hh::realtime
