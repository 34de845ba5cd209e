/*
 * Renders one StatusBoard view in three forms: an HTML page, Prometheus text and JSON. Each
 * renderer works on the view it is given and builds its whole answer in memory, so nothing here
 * takes a lock or keeps state between calls. HTML and JSON cover this server and the others, while
 * the metrics describe this server alone. Text from outside is escaped for the format it goes
 * into: htmlEscaped for the page, labelValue for metric labels, and the JSON library for the rest.
 */
#include "StatusPages.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hh::admin {

namespace {

// A time of zero or below means that none was set and shows as a dash, not as a date in 1970.
std::string utcTime(int64_t unixSeconds) {
    if (unixSeconds <= 0) return "-";
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // gmtime_r fills the local tm; plain gmtime would hand out a static buffer shared by the
    // threads that render pages.
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buffer;
}

// Fixed notation with two decimals keeps the figures comparable: 1234 becomes "1.23 ms" and 5
// becomes "0.01 ms" or "0.00 ms", so very short times lose their detail here.
std::string milliseconds(uint64_t us) {
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(2);
    os << static_cast<double>(us) / 1000.0 << " ms";
    return os.str();
}

// A label value in the exposition format: backslash, quote and newline escaped.
std::string labelValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The backslash goes out first and the character itself follows at the end of the loop. A
        // newline instead becomes a backslash and the letter n, and the raw one is skipped, since
        // it would end the sample line.
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// The cells must stay in the order of the header row that statusHtml writes: server, clients,
// players, rooms, events per second, p99, up since. The cast drops the fraction of the rate, so
// 12.9 shows as 12.
void serverRow(std::ostringstream& os, const ServerStatus& s) {
    os << "<tr><td>" << htmlEscaped(s.id) << "</td><td>" << s.sessions << "</td><td>" << s.players
       << "</td><td>" << s.rooms << "</td><td>" << static_cast<uint64_t>(s.relayedPerSecond)
       << "</td><td>" << milliseconds(s.relayP99Us) << "</td><td>" << utcTime(s.startedAt)
       << "</td></tr>\n";
}

}  // namespace

// Works through the source one character at a time, so the ampersands it writes are not escaped
// again. Text must pass through once: a second pass would make the entities themselves visible.
// Both quote characters are covered too, which lets the result stand inside an attribute value.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string statusHtml(const StatusBoard::View& view) {
    const ServerStatus& own = view.own;
    // Clients and rooms are the two figures summed over all servers: 120 sessions here and 80 and
    // 50 elsewhere give a CCU of 250. The other rows of the figures table describe this server
    // alone.
    uint64_t ccu = own.sessions, rooms = own.rooms;
    // The comma operator makes both additions one statement, so both belong to the loop.
    for (const auto& s : view.others) ccu += s.sessions, rooms += s.rooms;
    std::ostringstream os;
    // The page reloads itself through the refresh tag; its 5 seconds must agree with the sentence
    // under the heading.
    os << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta http-equiv=\"refresh\" content=\"5\"><title>hookhammer-server status</title>"
          "<style>body{font:14px sans-serif;margin:24px;color:#222;background:#f6f7f9}"
          "h1{font-size:20px}h2{font-size:16px;margin-top:24px}"
          "table{border-collapse:collapse;background:#fff}"
          "td,th{border:1px solid #ccd;padding:4px 10px;text-align:left}"
          "th{background:#e8ecf2}.figures td:first-child{font-weight:bold}"
          ".errors{font-family:monospace;white-space:pre-wrap;background:#fff;border:1px solid "
          "#ccd;padding:8px}</style></head><body>\n";
    os << "<h1>hookhammer-server " << htmlEscaped(own.id) << "</h1>\n";
    os << "<p>Taken " << utcTime(own.takenAt) << "; refreshes every 5 s.</p>\n";
    os << "<table class=\"figures\">\n"
       << "<tr><td>CCU (all servers)</td><td>" << ccu << "</td></tr>\n"
       << "<tr><td>rooms (all servers)</td><td>" << rooms << "</td></tr>\n"
       << "<tr><td>players in rooms</td><td>" << own.players << "</td></tr>\n"
       << "<tr><td>relayed events per second</td><td>"
       << static_cast<uint64_t>(own.relayedPerSecond) << "</td></tr>\n"
       << "<tr><td>relay time p50 / p99 / max</td><td>" << milliseconds(own.relayP50Us) << " / "
       << milliseconds(own.relayP99Us) << " / " << milliseconds(own.relayMaxUs) << "</td></tr>\n"
       << "<tr><td>banned accounts</td><td>" << own.bans << "</td></tr>\n"
       << "<tr><td>dropped: malformed / oversized / flood / not allowed</td><td>"
       << own.droppedMalformed << " / " << own.droppedOversized << " / " << own.droppedFlood
       << " / " << own.droppedNotAllowed << "</td></tr>\n"
       << "<tr><td>transport errors</td><td>" << own.transportErrors << "</td></tr>\n"
       << "</table>\n";
    os << "<h2>Servers</h2>\n<table><tr><th>server</th><th>clients</th><th>players</th>"
          "<th>rooms</th><th>events/s</th><th>relay p99</th><th>up since</th></tr>\n";
    // This server comes first, then the others in the order they were published.
    serverRow(os, own);
    for (const auto& s : view.others) serverRow(os, s);
    os << "</table>\n";
    // The number is the length of the list, not the room count: with 300 rooms and a list of 20 it
    // reads "busiest 20".
    os << "<h2>Rooms of this server (busiest " << own.roomList.size() << ")</h2>\n"
       << "<table><tr><th>room</th><th>version</th><th>players</th><th>listed</th><th>open</th>"
          "<th>code</th></tr>\n";
    for (const auto& r : own.roomList)
        os << "<tr><td>" << htmlEscaped(r.name) << "</td><td>" << htmlEscaped(r.appVersion)
           << "</td><td>" << r.players << " / " << r.maxPlayers << "</td><td>"
           << (r.visible ? "yes" : "no") << "</td><td>" << (r.open ? "yes" : "no") << "</td><td>"
           << (r.coded ? "yes" : "no") << "</td></tr>\n";
    // The errors style uses pre-wrap, so the newline after each entry shows as a line break
    // without further tags.
    os << "</table>\n<h2>Recent errors</h2>\n<div class=\"errors\">";
    if (view.recentErrors.empty()) os << "none";
    // The deque runs from oldest to newest; walking it backwards puts the newest error on top.
    for (auto it = view.recentErrors.rbegin(); it != view.recentErrors.rend(); ++it)
        os << htmlEscaped(*it) << "\n";
    os << "</div>\n</body></html>\n";
    return os.str();
}

// Reads view.own and leaves the other servers out, so each server has to be scraped for its own
// figures. The server label keeps their series apart.
std::string prometheusMetrics(const StatusBoard::View& view) {
    const ServerStatus& s = view.own;
    std::ostringstream os;
    std::string server = "{server=\"" + labelValue(s.id) + "\"}";
    // Writes the HELP and TYPE lines and then one sample, so it suits names that have a single
    // series. The auto parameter lets integers print in full, while doubles take the stream's
    // default format.
    auto metric = [&](const char* name, const char* type, const char* help, auto value) {
        os << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n'
           << name << server << ' ' << value << '\n';
    };
    metric("hookhammer_clients", "gauge", "Connected clients.", s.sessions);
    metric("hookhammer_players_in_rooms", "gauge", "Clients in a room.", s.players);
    metric("hookhammer_rooms", "gauge", "Open rooms.", s.rooms);
    metric("hookhammer_relayed_events_total", "counter", "Remote calls and stream records relayed.",
           s.relayedEvents);
    // Prometheus uses seconds as its base unit, so microseconds are divided by a million: 1500
    // becomes 0.0015.
    metric("hookhammer_relay_p50_seconds", "gauge",
           "Median relay time over the last stats interval.",
           static_cast<double>(s.relayP50Us) / 1e6);
    metric("hookhammer_relay_p99_seconds", "gauge",
           "99th percentile relay time over the last stats interval.",
           static_cast<double>(s.relayP99Us) / 1e6);
    metric("hookhammer_banned_accounts", "gauge", "Accounts named by the blacklist.", s.bans);
    metric("hookhammer_transport_errors_total", "counter", "Errors of the UDP transport.",
           s.transportErrors);
    // Four samples share this name and the format allows one HELP and one TYPE line per name, so
    // they are written by hand, not through metric.
    os << "# HELP hookhammer_dropped_messages_total Messages dropped, by reason.\n"
          "# TYPE hookhammer_dropped_messages_total counter\n";
    // The ready-made server label already has its closing brace, so the bare id is needed to put a
    // reason label next to it.
    std::string id = labelValue(s.id);
    const std::pair<const char*, uint64_t> reasons[] = {{"malformed", s.droppedMalformed},
                                                        {"oversized", s.droppedOversized},
                                                        {"flood", s.droppedFlood},
                                                        {"not_allowed", s.droppedNotAllowed}};
    for (const auto& [reason, count] : reasons)
        os << "hookhammer_dropped_messages_total{server=\"" << id << "\",reason=\"" << reason
           << "\"} " << count << '\n';
    metric("hookhammer_start_time_seconds", "gauge", "Start time, unix seconds.", s.startedAt);
    return os.str();
}

std::string statusJson(const StatusBoard::View& view) {
    // One lambda serves this server and the others, which keeps their objects in the same shape.
    auto server = [](const ServerStatus& s) {
        // An explicit array makes a server without listed rooms give [] where a default json value
        // would give null.
        nlohmann::json rooms = nlohmann::json::array();
        for (const auto& r : s.roomList)
            rooms.push_back({{"name", r.name},
                             {"appVersion", r.appVersion},
                             {"players", r.players},
                             {"maxPlayers", r.maxPlayers},
                             {"visible", r.visible},
                             {"open", r.open},
                             {"coded", r.coded}});
        return nlohmann::json{{"id", s.id},
                              {"startedAt", s.startedAt},
                              {"takenAt", s.takenAt},
                              {"clients", s.sessions},
                              {"players", s.players},
                              {"rooms", s.rooms},
                              {"relayedEvents", s.relayedEvents},
                              {"relayedPerSecond", s.relayedPerSecond},
                              {"relayP99Us", s.relayP99Us},
                              {"bans", s.bans},
                              {"roomList", rooms}};
    };
    nlohmann::json out{{"server", server(view.own)}, {"others", nlohmann::json::array()}};
    for (const auto& s : view.others) out["others"].push_back(server(s));
    // Converts to an array that keeps the deque's order, oldest first, which is the reverse of the
    // HTML page.
    out["recentErrors"] = view.recentErrors;
    // Room names are players' text: never let invalid UTF-8 abort the answer.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hh::admin
