#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hh::net {

// A signed statement "this connection is user U called N until T", issued by the accounts
// service and checked by the room server under the same secret. Text form:
// "v1.<hex payload>.<hex HMAC-SHA256 of the payload>".
struct SessionTicket {
    std::string userId;
    std::string nickname;
    int64_t expiresAtUnixSeconds = 0;
};

std::string issueTicket(const SessionTicket& ticket, std::string_view secret);

// Nothing when the text is malformed, the signature is wrong or the ticket has expired.
std::optional<SessionTicket> verifyTicket(std::string_view text, std::string_view secret,
                                          int64_t nowUnixSeconds);

std::string toHex(std::string_view bytes);
std::optional<std::string> fromHex(std::string_view hex);
// Equality that takes the same time wherever the first difference is.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace hh::net
