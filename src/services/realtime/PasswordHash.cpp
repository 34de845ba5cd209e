/*
 * Creates and checks password hashes that carry their own salt and iteration count in the text.
 * Checking derives the hash again with those stored values, so hashes made with different counts
 * can stand side by side.
 */
#include "PasswordHash.h"

#include <nettle/pbkdf2.h>

#include <charconv>
#include <random>
#include <vector>

#include "platform/net/protocol/SessionTicket.h"

namespace hh::realtime {

namespace {

std::string derive(std::string_view password, std::string_view salt, unsigned iterations) {
    std::string out(32, '\0');
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()),
                       iterations, salt.size(), reinterpret_cast<const uint8_t*>(salt.data()),
                       out.size(), reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

}  // namespace

std::string hashPassword(std::string_view password, unsigned iterations) {
    std::random_device device;
    std::string salt(16, '\0');
    // Each password gets a new salt of 16 random bytes, 32 hex digits in the text, so equal
    // passwords give different hashes.
    for (auto& c : salt) c = static_cast<char>(device() & 0xff);
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + net::toHex(salt) + "$" +
           net::toHex(derive(password, salt, iterations));
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The loop runs one step past the end so that the last part, which no '$' follows, is stored
    // too.
    for (size_t i = 0; i <= stored.size(); ++i)
        if (i == stored.size() || stored[i] == '$') {
            parts.push_back(stored.substr(start, i - start));
            start = i + 1;
        }
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    unsigned iterations = 0;
    auto [end, ec] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    // The count sets how long derive() takes; the upper bound keeps a damaged record from holding
    // a thread for very long.
    if (ec != std::errc() || iterations == 0 || iterations > 10000000) return false;
    auto salt = net::fromHex(parts[2]);
    auto hash = net::fromHex(parts[3]);
    if (!salt || !hash || hash->empty()) return false;
    return net::constantTimeEquals(derive(password, *salt, iterations), *hash);
}

}  // namespace hh::realtime
