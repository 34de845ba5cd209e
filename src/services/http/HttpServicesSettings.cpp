/*
 * Turns named text values into fields of HttpServicesSettings and prints the help from the same
 * list. Each row of one table joins a name and its help to a setter that parses and a getter that
 * formats, both bound to a field by a member pointer. Applying a setting finds the row by name and
 * runs its setter, while the help runs the getters on a default-constructed object. A new setting
 * therefore needs a field and a row, and the lookup and the help pick it up.
 */
#include "HttpServicesSettings.h"

#include <charconv>
#include <functional>
#include <sstream>
#include <vector>

namespace hh::http {

namespace {

using S = HttpServicesSettings;

// One row of the table. The setter returns false when the text is not acceptable; the getter gives
// the text the help shows as the default.
struct Setting {
    const char* name;
    const char* help;
    std::function<bool(S&, const std::string&)> set;
    std::function<std::string(const S&)> get;
};

// Parses straight into the field's own type, which thereby sets the range: for a uint16_t port
// 65535 is accepted and 70000 is refused as out of range.
template <class T>
Setting number(const char* name, const char* help, T S::*member) {
    return {name, help,
            [member](S& s, const std::string& v) {
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s.*member);
                // The whole text must be consumed: 80x stops at the x and is refused. Empty text
                // fails too, as does a minus sign, since the fields used with this are unsigned.
                return ec == std::errc() && end == v.data() + v.size();
            },
            [member](const S& s) { return std::to_string(s.*member); }};
}

Setting text(const char* name, const char* help, std::string S::*member) {
    return {name, help,
            [member](S& s, const std::string& v) {
                // No check is made here, so an empty value is accepted and can clear a default.
                s.*member = v;
                return true;
            },
            [member](const S& s) { return (s.*member).empty() ? "(empty)" : s.*member; }};
}

// Like text(), but the help never shows a value.
Setting secret(const char* name, const char* help, std::string S::*member) {
    return {
        name, help,
        [member](S& s, const std::string& v) {
            s.*member = v;
            return true;
        },
        [member](const S& s) { return std::string((s.*member).empty() ? "(empty)" : "(set)"); }};
}

Setting flag(const char* name, const char* help, bool S::*member) {
    return {name, help,
            [member](S& s, const std::string& v) {
                // The value of the assignment is the result: storing true reports success, and the
                // branch for false negates what it stored to report success as well.
                if (v == "1" || v == "true" || v == "yes" || v == "on") return s.*member = true;
                if (v == "0" || v == "false" || v == "no" || v == "off")
                    return !(s.*member = false);
                // Matching is case-sensitive, so True ends here and the field keeps its value.
                return false;
            },
            [member](const S& s) { return std::string(s.*member ? "true" : "false"); }};
}

// Built once, on first use. Row order is the order of the help, and names must be unique because
// the lookup stops at the first match.
const std::vector<Setting>& table() {
    static const std::vector<Setting> settings = {
        flag("accounts", "run the accounts, friends and analytics HTTP service", &S::accounts),
        text("accounts-bind", "address of the accounts service", &S::accountsBind),
        number("accounts-port", "TCP port of the accounts service", &S::accountsPort),
        text("accounts-database",
             "SQLite file, or postgresql:// URL, of accounts, friends and analytics events",
             &S::database),
        number("session-hours", "lifetime of a sign-in session", &S::sessionHours),
        number("ticket-seconds", "lifetime of a room server ticket handed out at sign-in",
               &S::ticketSeconds),
        number("password-iterations", "PBKDF2 iterations of new password hashes",
               &S::passwordIterations),
        number("max-body-bytes", "largest request body of the accounts service", &S::maxBodyBytes),
        number("http-threads", "worker threads of each HTTP service", &S::httpThreads),
        number("keep-alive-seconds",
               "idle time a connection is kept for its next request, at least 1 (stopping waits "
               "for it)",
               &S::keepAliveSeconds),
        number("database-busy-ms", "wait for a locked database before answering 503",
               &S::databaseBusyMs),
        number("analytics-events-per-request", "design events accepted in one request",
               &S::analyticsEventsPerRequest),
        flag("files", "run the update files HTTP service", &S::files),
        text("files-bind", "address of the update files service", &S::filesBind),
        number("files-port", "TCP port of the update files service", &S::filesPort),
        text("files-folder", "folder holding version.txt and blacklist.txt", &S::filesFolder),
        text("blacklist-file",
             "banned account ids, one a line (default: blacklist.txt of the files folder); "
             "enforced at sign-in and by the room service",
             &S::blacklistFile),
        number("max-file-bytes", "largest update file served", &S::maxFileBytes),
        text("admin-bind",
             "address of the status page and metrics (other than loopback only with a token)",
             &S::adminBind),
        number("admin-port", "TCP port of the status page and metrics (0: none)", &S::adminPort),
        secret("admin-token", "bearer token the status page and metrics ask for", &S::adminToken),
    };
    return settings;
}

}  // namespace

std::string HttpServicesSettings::blacklistPath() const {
    // An explicit file wins over the folder; otherwise the folder update-files gives
    // update-files/blacklist.txt. With both empty the result is empty too.
    if (!blacklistFile.empty()) return blacklistFile;
    return filesFolder.empty() ? std::string() : filesFolder + "/blacklist.txt";
}

bool applyHttpServicesSetting(HttpServicesSettings& s, const std::string& name,
                              const std::string& value, bool& ok) {
    for (const auto& setting : table())
        if (name == setting.name) {
            // Written only for a known name, so a caller has to look at the return value before
            // ok.
            ok = setting.set(s, value);
            return true;
        }
    return false;
}

std::string httpServicesHelpText() {
    // Defaults come from the struct's initialisers, so changing one there changes the help:
    // session-hours shows 720 this way.
    HttpServicesSettings defaults;
    std::ostringstream os;
    os << "HTTP services (same forms):\n";
    for (const auto& s : table())
        os << "  --" << s.name << " VALUE\n      " << s.help << " (default " << s.get(defaults)
           << ")\n";
    return os.str();
}

}  // namespace hh::http
