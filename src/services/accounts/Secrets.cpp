/*
 * Draws random bytes from the kernel and computes SHA-256 digests with Nettle, returning both as
 * hex.
 */
#include "Secrets.h"

#include <nettle/sha2.h>
#include <sys/random.h>

#include "platform/net/protocol/SessionTicket.h"

namespace hh::accounts {

std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    size_t filled = 0;
    // getrandom() may be interrupted by a signal or return fewer bytes than asked, so the loop
    // carries on from what is already filled.
    while (filled < bytes) {
        ssize_t n = getrandom(raw.data() + filled, bytes - filled, 0);
        if (n > 0) filled += static_cast<size_t>(n);
    }
    return net::toHex(raw);
}

std::string sha256Hex(std::string_view text) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    std::string digest(SHA256_DIGEST_SIZE, '\0');
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    return net::toHex(digest);
}

}  // namespace hh::accounts
