/*
 * Converts bytes to Base64 text and back. Both directions work in groups through a 24-bit value,
 * three bytes on one side and four 6-bit characters on the other. The decoder's reverse table is
 * derived from the encoder's alphabet at compile time, so the two cannot drift apart.
 */
#include "Base64.h"

#include <array>

namespace hh {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its 6-bit value, 'A' to 0 and '/' to 63, and characters outside the alphabet
// to -1.
constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr auto kReverse = makeReverse();

}  // namespace

std::string base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Exact size: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill one character and two bits of the next, the rest being zero: "M" becomes
        // "TQ==".
        uint32_t v = bytes[i] << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        // Sixteen bits need three characters: "Ma" becomes "TWE=".
        uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

// Empty text gives an empty vector, not null.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r') clean += c;
    // Checked after line breaks are dropped, so they do not count towards the length.
    if (clean.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + k];
            if (c == '=') {
                // Padding only at the end, in the last one or two places.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                // Shifts in zeros so that the real bits still land in their places.
                v <<= 6;
                continue;
            }
            // A character after padding, as in "TQ=A", is refused.
            if (pad > 0) return std::nullopt;
            int8_t d = kReverse[static_cast<uint8_t>(c)];
            if (d < 0) return std::nullopt;
            v = v << 6 | static_cast<uint32_t>(d);
        }
        // Each '=' stands for one byte less: "TQ==" has two and yields the single byte 0x4D.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8 & 255));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v & 255));
    }
    return out;
}

}  // namespace hh
