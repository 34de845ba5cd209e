/*
 * Validates, measures, shortens and escapes UTF-8 chat text without keeping any state. Only
 * isValidUtf8 checks the encoding in full; the others assume text that passed it and merely avoid
 * getting stuck on bad bytes.
 */
#include "ChatText.h"

#include <cstdint>

namespace hh::net {
namespace {

// Length of the UTF-8 sequence that starts with `lead`, 0 when it cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        size_t n = sequenceLength(lead);
        if (n == 0 || i + n > s.size()) return false;
        // The mask strips the length bits from the lead. For E4 BD A0, n is 3 and the mask 0x0F,
        // leaving 4; the two following bytes add six bits each, giving U+4F60.
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

size_t utf16Units(std::string_view utf8) {
    size_t units = 0;
    for (char c : utf8) {
        auto b = static_cast<unsigned char>(c);
        // Continuation bytes belong to a character already counted at its lead.
        if ((b & 0xC0) == 0x80) continue;
        units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string cutToUtf16Units(std::string_view utf8, size_t maxUnits) {
    size_t units = 0, i = 0;
    while (i < utf8.size()) {
        size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
        // A stray byte counts as one unit, so the loop still advances.
        if (n == 0) n = 1;
        size_t w = n == 4 ? 2 : 1;
        // Cutting "a😀" to 2 units gives "a": the emoji needs two more and would make 3.
        if (units + w > maxUnits || i + n > utf8.size()) break;
        units += w;
        i += n;
    }
    return std::string(utf8.substr(0, i));
}

std::string escapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "\xEF\xBC\x9C";  // U+FF1C
        else if (static_cast<unsigned char>(c) < 0x20 && c != '\n')
            continue;
        else
            out += c;
    }
    return out;
}

}  // namespace hh::net
