/*
 * Turns the optional "services" object of the settings file into addresses held by the World's
 * ServiceAddresses service, and decides whether the embedded services run. Entries are handled one
 * by one: a bad realtime entry sets the error text and is skipped, while the others still take
 * effect. The error text and the return value are therefore independent, and the caller has to
 * look at both.
 */
#include "ServiceSettings.h"

#include <charconv>

#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/web/ServiceAddresses.h"

namespace hh {

namespace {

bool parseHostPort(const std::string& text, RealtimeServerAddress& out) {
    // The last colon splits the text, so a host may itself contain colons: "::1:7000" gives host
    // "::1" and port 7000.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    int port = 0;
    const char* begin = text.data() + colon + 1;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), port);
    // The number must reach the end of the text, so "host:80x" and "host:" both fail.
    if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return false;
    out = {text.substr(0, colon), static_cast<uint16_t>(port)};
    return true;
}

}  // namespace

bool applyServiceSettings(World& world, const std::filesystem::path& settingsFile,
                          std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(settingsFile, ec)) return true;
    std::string why;
    auto j = readJsonFile(settingsFile, &why);
    if (!j.is_object() || !j.contains("services")) return true;
    const auto& s = j["services"];
    if (!s.is_object()) {
        if (error) *error = "settings: \"services\" must be an object";
        return true;
    }
    auto& addresses = world.service<ServiceAddresses>();
    bool configured = false;
    for (int id : {1, 2}) {
        std::string key = "realtime" + std::to_string(id);
        if (!s.contains(key)) continue;
        RealtimeServerAddress a;
        if (!s[key].is_string() || !parseHostPort(s[key].get<std::string>(), a)) {
            if (error) *error = "settings: services." + key + " must be \"HOST:PORT\"";
            continue;
        }
        addresses.realtimeServers[id] = a;
        configured = true;
    }
    if (s.contains("accounts") && s["accounts"].is_string()) {
        addresses.accountsUrl = s["accounts"].get<std::string>();
        configured = true;
    }
    if (s.contains("update") && s["update"].is_string()) {
        addresses.updateUrl = s["update"].get<std::string>();
        configured = true;
    }
    if (s.contains("links") && s["links"].is_object())
        for (const auto& [name, url] : s["links"].items())
            if (url.is_string()) addresses.links[name] = url.get<std::string>();
    // Links alone do not count as a configured server. With only "realtime1" given the result is
    // false, unless "embedded": true asks for the embedded services as well.
    return !configured || s.value("embedded", false);
}

}  // namespace hh
