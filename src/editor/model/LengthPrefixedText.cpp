/*
 * Puts the byte length of a text in front of it as seven-bit groups, lowest first, the high bit
 * saying that another group follows. Strict reading goes through findText(), which takes the count
 * from readPrefix() and checks it against the bytes present and the text for UTF-8. Recovery uses
 * readPrefix() alone, so it can keep a text whose claimed length is wrong.
 */
#include "LengthPrefixedText.h"

#include <cstdint>
#include <cstring>

namespace hh::editor {

namespace {

// A 32-bit count takes at most five groups; the fifth may carry only four bits.
constexpr int kMaxPrefixBytes = 5;
// What putPrefix may write for any 64-bit count.
constexpr size_t kPrefixBuffer = 10;

}  // namespace

namespace {

// Writes the prefix of a string of `length` bytes; returns how many bytes it took.
size_t putPrefix(uint64_t length, char* out) {
    // The loop runs at least once, so length 0 still writes one byte. For 300 the low seven bits
    // are 44, written as 0xAC with the high bit set, then 2 as 0x02: two bytes.
    size_t used = 0;
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out[used++] = static_cast<char>(group);
    } while (length != 0);
    return used;
}

}  // namespace

std::string encodeLengthPrefixed(std::string_view text) {
    char prefix[kPrefixBuffer];
    const size_t used = putPrefix(text.size(), prefix);
    std::string out;
    out.reserve(used + text.size());
    out.append(prefix, used);
    out.append(text);
    return out;
}

// The caller leaves kLengthPrefixRoom bytes free in front of the text, and `size` includes them; a
// smaller size would wrap the subtraction. The prefix is set flush against the text, so a 300-byte
// text starts its view two bytes before it. The view points into `buffer`.
std::string_view prefixInPlace(char* buffer, size_t size) {
    // A text of a level is far below the 32 GiB that would need more than five groups.
    const size_t length = size - kLengthPrefixRoom;
    char prefix[kPrefixBuffer];
    const size_t used = putPrefix(length, prefix);
    const size_t start = kLengthPrefixRoom - used;
    std::memcpy(buffer + start, prefix, used);
    return std::string_view(buffer + start, size - start);
}

namespace {

struct Span {
    size_t offset;
    size_t length;
};

// The prefix alone: where the text starts and the length it claims.
std::optional<Span> readPrefix(std::string_view bytes) {
    uint64_t length = 0;
    size_t used = 0;
    for (;;) {
        // Refuses empty or cut-off input, and a fifth group that still announces another.
        if (used == bytes.size() || used == kMaxPrefixBytes) return std::nullopt;
        auto group = static_cast<uint8_t>(bytes[used]);
        length |= static_cast<uint64_t>(group & 0x7F) << (7 * used);
        ++used;
        if ((group & 0x80) == 0) break;
    }
    // Five groups can carry 35 bits, hence the 64-bit sum and this range check.
    if (length > INT32_MAX) return std::nullopt;
    return Span{used, static_cast<size_t>(length)};
}

std::optional<Span> findText(std::string_view bytes) {
    auto prefix = readPrefix(bytes);
    if (!prefix) return std::nullopt;
    size_t used = prefix->offset;
    uint64_t length = prefix->length;
    // `used` is at most bytes.size(), so the subtraction cannot wrap. Bytes after the text are
    // accepted here; isWholeLengthPrefixed() is stricter.
    if (length > bytes.size() - used) return std::nullopt;
    if (!isValidUtf8(bytes.substr(used, static_cast<size_t>(length)))) return std::nullopt;
    return Span{used, static_cast<size_t>(length)};
}

}  // namespace

std::optional<std::string_view> findLengthPrefixed(std::string_view bytes) {
    auto span = findText(bytes);
    if (!span) return std::nullopt;
    return bytes.substr(span->offset, span->length);
}

std::optional<std::string> decodeLengthPrefixed(std::string_view bytes) {
    auto span = findText(bytes);
    if (!span) return std::nullopt;
    return std::string(bytes.substr(span->offset, span->length));
}

bool decodeLengthPrefixedInPlace(std::string& bytes) {
    auto span = findText(bytes);
    if (!span) return false;
    // The tail is cut first, while the offsets still count from the prefix. On failure `bytes`
    // stays unchanged.
    bytes.resize(span->offset + span->length);
    bytes.erase(0, span->offset);
    return true;
}

bool isWholeLengthPrefixed(std::string_view bytes) {
    auto span = findText(bytes);
    return span && span->offset + span->length == bytes.size();
}

std::string recoverLengthPrefixed(std::string_view bytes) {
    auto prefix = readPrefix(bytes);
    if (!prefix) return {};
    std::string_view rest = bytes.substr(prefix->offset);
    std::string text;
    // A claim that is too long, as in a truncated file, yields whatever is there.
    if (prefix->length >= rest.size()) {
        text.assign(rest);
    } else {
        std::string_view tail = rest.substr(prefix->length);
        text.assign(rest.substr(0, prefix->length));
        // Keeps the entries on both sides of the claimed end apart: a claim of 3 before "abcdef"
        // gives "abc|def". The tail is not empty in this branch, so front() is valid.
        if (tail.front() != '|' && tail.front() != '!') text.push_back('|');
        text.append(tail);
    }
    if (!isValidUtf8(text)) return {};
    return text;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Level text is ASCII but for the odd name: eight bytes at a time while no high bit is set.
        while (text.size() - i >= sizeof(uint64_t)) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            // The byte-wise code below takes over at the start of this word.
            if (word & 0x8080808080808080ull) break;
            i += sizeof word;
        }
        if (i == text.size()) break;
        auto lead = static_cast<uint8_t>(text[i]);
        int extra;
        uint32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            // A continuation byte in lead position, or a lead of 0xF8 and above.
            return false;
        }
        // The lead byte counts too: with extra 2, three bytes must remain.
        if (text.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code each length may encode, indexed by `extra`. The bytes C0 80 decode to
        // 0, below 0x80, and are refused as overlong; surrogates and codes past 0x10FFFF fail as
        // well.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace hh::editor
