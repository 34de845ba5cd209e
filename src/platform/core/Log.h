/*
 * Keeps recent log lines in memory, each with its level, for later reading or searching. The level
 * helpers all go through write(), which also echoes to stderr when echo is on; the prefix appears
 * only in that echo, not in the stored lines.
 */
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace hh {

// A World's log. Lines keep the game's own (often Chinese) text; tests read them back.
class Log {
  public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    explicit Log(bool echo = false) : echo_(echo) {}

    void info(std::string_view text) { write(Level::Info, text); }
    void warning(std::string_view text) { write(Level::Warning, text); }
    void error(std::string_view text) { write(Level::Error, text); }
    void write(Level level, std::string_view text);

    const std::deque<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }
    void setPrefix(std::string prefix) { prefix_ = std::move(prefix); }

  private:
    // Beyond this the oldest line is dropped, so contains() can miss early text.
    static constexpr size_t kMaxLines = 20000;
    std::deque<Line> lines_;
    std::string prefix_;
    bool echo_ = false;
};

}  // namespace hh
