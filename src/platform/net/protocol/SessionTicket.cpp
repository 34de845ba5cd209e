/*
 * Issues and checks signed session tickets. issueTicket encodes three fields as an array value,
 * signs those bytes with HMAC-SHA256 and writes both parts as hex. verifyTicket goes the other way
 * and compares the signature before it decodes the payload, so the value decoder sees just bytes
 * signed with the secret.
 */
#include "SessionTicket.h"

#include <nettle/hmac.h>

#include "ValueCodec.h"

namespace hh::net {

namespace {

std::string hmacSha256(std::string_view key, std::string_view data) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    hmac_sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    std::string out(SHA256_DIGEST_SIZE, '\0');
    hmac_sha256_digest(&ctx, SHA256_DIGEST_SIZE, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

}  // namespace

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

// Accepts both letter cases; an odd length or a foreign character fails the whole text. "a3" gives
// 10 * 16 + 3 = 163.
std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

// Collects differences over the full length instead of stopping at the first one. Unequal lengths
// do return early.
bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

std::string issueTicket(const SessionTicket& ticket, std::string_view secret) {
    // verifyTicket reads these by position, so the order is part of the format.
    Value::Array fields{Value(ticket.userId), Value(ticket.nickname),
                        Value(ticket.expiresAtUnixSeconds)};
    std::string payload = encodeValue(Value(std::move(fields)));
    // The signature covers the payload bytes, not the "v1." prefix.
    return "v1." + toHex(payload) + "." + toHex(hmacSha256(secret, payload));
}

std::optional<SessionTicket> verifyTicket(std::string_view text, std::string_view secret,
                                          int64_t nowUnixSeconds) {
    if (secret.empty() || text.size() > 4096 || text.substr(0, 3) != "v1.") return std::nullopt;
    text.remove_prefix(3);
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    auto payload = fromHex(text.substr(0, dot));
    auto mac = fromHex(text.substr(dot + 1));
    if (!payload || !mac) return std::nullopt;
    if (!constantTimeEquals(*mac, hmacSha256(secret, *payload))) return std::nullopt;
    auto v = decodeValue(*payload);
    if (!v || !v->array() || v->array()->size() != 3) return std::nullopt;
    const auto& a = *v->array();
    // Checks the kinds before the conversions below, so a number is not taken for a user id.
    if (!a[0].isString() || !a[1].isString() || !a[2].isNumber()) return std::nullopt;
    SessionTicket t{a[0].asString(), a[1].asString(), a[2].asLong()};
    // The expiry second itself is too late: a ticket expiring at 100 is refused when now is 100.
    if (t.userId.empty() || t.expiresAtUnixSeconds <= nowUnixSeconds) return std::nullopt;
    return t;
}

}  // namespace hh::net
