/*
 * Converts floats, integers, vectors and dotted versions to and from text, and checks, repairs or
 * cuts UTF-8. The vector and version parsers split with splitString and hand the pieces to
 * parseFloat or parseInt, so one bad piece rejects the whole text. The UTF-8 check and repair
 * share utf8SequenceLength, which judges one sequence at a time.
 */
#include "TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hh {

std::string formatFloatShortest(float value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, laid out like the general format: plain digits unless the
    // exponent is below -4 or at least 15 ("1E-05", "1E+15").
    char buf[48];
    // Scientific form gives the fewest digits that round-trip; sign, digits and exponent are then
    // taken apart. 1234.5 becomes "1.2345e+03", so digits is "12345" and exponent is 3.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, r.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    size_t e = sci.find('e');
    int exponent = std::stoi(sci.substr(e + 1));
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    if (digits == "0") return negative ? "-0" : "0";
    std::string out;
    if (exponent < -4 || exponent >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ex;
    } else if (exponent < 0) {
        // 0.05 has digits "5" and exponent -2, so one zero goes between the point and the 5.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
        // No fraction is left, so zeros fill up to the units place: 100 is "1" with exponent 2 and
        // gets two.
        out = digits + std::string(static_cast<size_t>(exponent + 1 - digits.size()), '0');
    } else {
        // The point follows exponent + 1 digits: "12345" with exponent 3 gives "1234.5".
        out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
    return negative ? "-" + out : out;
}

std::optional<float> parseFloat(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    // from_chars does not accept a leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check rejects trailing junk such as "1.5x"; isfinite rejects "inf" and "nan", which
    // from_chars reads.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Spaces are not trimmed here, unlike in parseFloat, so " 5" gives nothing.
std::optional<int> parseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> splitString(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

std::string formatVectorText(Vec3 v) {
    return formatFloatShortest(v.x) + "|" + formatFloatShortest(v.y) + "|" +
           formatFloatShortest(v.z);
}

std::optional<Vec3> parseVectorText(std::string_view text) {
    auto parts = splitString(text, '|');
    if (parts.size() != 3) return std::nullopt;
    auto x = parseFloat(parts[0]), y = parseFloat(parts[1]), z = parseFloat(parts[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vec3{*x, *y, *z};
}

std::optional<Version> Version::parse(std::string_view text) {
    auto parts = splitString(text, '.');
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    Version v;
    for (auto& p : parts) {
        if (p.empty()) return std::nullopt;
        // Signs must be refused here, since parseInt would take "+1" or "-1".
        for (char c : p)
            if (c < '0' || c > '9') return std::nullopt;
        auto part = parseInt(p);  // none when it does not fit 32 bits
        if (!part) return std::nullopt;
        v.parts_.push_back(*part);
    }
    return v;
}

std::string Version::toString() const {
    std::string s;
    for (size_t i = 0; i < parts_.size(); ++i) s += (i ? "." : "") + std::to_string(parts_[i]);
    return s;
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 upward would pass U+10FFFF, so none of
    // them counts as a lead byte.
    size_t n = c >= 0xC2 && c <= 0xDF   ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    // Tested before the continuation bytes are read, so a sequence cut off by the end is not read
    // past it.
    if (n == 0 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // past U+10FFFF
    return n;
}

}  // namespace

std::string replaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8SequenceLength(text, i);
        if (n == 0) {
            // One U+FFFD per bad byte, then a retry at the next: E2 82 followed by "A" gives two
            // of them and the "A".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

size_t utf8PrefixWithin(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // text[end] is the first byte left out; while it is a continuation byte, the cut lies inside a
    // character and moves back. For 61 E2 82 AC with maxBytes 3, end goes from 3 to 1.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace hh
