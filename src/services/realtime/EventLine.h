#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace hh::realtime {

// One log line an operator's tools can parse: `event=NAME key=value ...` (logfmt). A value
// with spaces, quotes, '=' or control characters is quoted and escaped, so a player's room name
// can never split the line or forge another field.
std::string eventLine(std::string_view event,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

}  // namespace hh::realtime
