/*
 * Stores log lines in a bounded queue, dropping the oldest when full, and echoes them to stderr if
 * asked.
 */
#include "Log.h"

#include <cstdio>

namespace hh {

void Log::write(Level level, std::string_view text) {
    if (lines_.size() >= kMaxLines) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
    if (!echo_) return;
    const char* tag = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
    // The length is passed explicitly because a string_view need not end in a null.
    std::fprintf(stderr, "%s%s%.*s\n", prefix_.c_str(), tag, static_cast<int>(text.size()),
                 text.data());
}

bool Log::contains(std::string_view fragment) const {
    for (const Line& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hh
