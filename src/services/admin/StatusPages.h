#pragma once

#include <string>

#include "StatusBoard.h"

namespace hh::admin {

// The status page for a browser: servers, rooms, players, relay figures, bans and recent
// errors. Every text that players or the log chose is escaped.
std::string statusHtml(const StatusBoard::View& view);
// The same figures in the Prometheus text format (version 0.0.4).
std::string prometheusMetrics(const StatusBoard::View& view);
std::string statusJson(const StatusBoard::View& view);

std::string htmlEscaped(std::string_view text);

}  // namespace hh::admin
