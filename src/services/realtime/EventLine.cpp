/*
 * Turns an event name and its fields into one log line, in the order given, passing every value
 * through one quoting step; keys are written as they are, so callers must pass keys that need no
 * quoting.
 */
#include "EventLine.h"

#include <cstdio>

namespace hh::realtime {

namespace {

void appendValue(std::string& out, std::string_view value) {
    bool plain = !value.empty();
    // An empty value is quoted as well, so it shows as two quotes. The unsigned type matters:
    // bytes from 0x80 up, as in UTF-8 text, would otherwise be negative where char is signed and
    // count as control characters.
    for (unsigned char c : value)
        if (c <= ' ' || c == '"' || c == '=' || c == '\\' || c == 0x7f) plain = false;
    if (plain) {
        out += value;
        return;
    }
    out += '"';
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < ' ' || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::string eventLine(std::string_view event,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::string out = "event=";
    appendValue(out, event);
    for (const auto& [key, value] : fields) {
        out += ' ';
        out += key;
        out += '=';
        appendValue(out, value);
    }
    return out;
}

}  // namespace hh::realtime
