/*
 * Turns command-line flags and the `name = value` lines of a settings file into a ServerSettings.
 * One table ties each setting's name and help text to a setter and a getter for its field; both
 * readers look names up there and the help text prints it, so a new row serves all three. File
 * values are applied first and flags after them, so flags win. Values are written straight into
 * the caller's object, and the first bad one stops the reading, so after a failure the object may
 * be partly changed.
 */
#include "ServerSettings.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

namespace hh::realtime {

namespace {

// One row of the table. The two functions hide the field's type, so numbers, texts and flags fit
// in the same list. set returns false when it cannot read the value; get gives the form shown in
// the help text, which for secrets is not the value itself. name is written without the leading
// dashes.
struct Setting {
    const char* name;
    const char* help;
    std::function<bool(ServerSettings&, const std::string&)> set;
    std::function<std::string(const ServerSettings&)> get;
};

// Accepts a number only when the whole text is one and it fits T. An empty text, a leading space
// or plus sign, and a minus sign for an unsigned T are refused.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both checks are needed. For a uint16_t, "70000" fails on ec as out of range. "60s" parses as
    // 60 with no error but leaves end at the "s", so the second check refuses it; out already
    // holds 60 by then.
    return ec == std::errc() && end == text.data() + text.size();
}

// T comes from the member pointer, so the field's own type sets the accepted range: up to 65535
// for the uint16_t ports, up to 4294967295 for the uint32_t limits. No other bounds are checked
// here, so 0 passes for every number.
template <class T>
Setting number(const char* name, const char* help, T ServerSettings::*member) {
    return {name, help,
            [member](ServerSettings& s, const std::string& v) { return parseNumber(v, s.*member); },
            [member](const ServerSettings& s) { return std::to_string(s.*member); }};
}

// Takes any value as it is, the empty one included, so its setter cannot fail.
Setting text(const char* name, const char* help, std::string ServerSettings::*member,
             bool secret = false) {
    return {name, help,
            [member](ServerSettings& s, const std::string& v) {
                s.*member = v;
                return true;
            },
            [member, secret](const ServerSettings& s) {
                // The help text prints what get returns, so a secret shows only whether it is set.
                if (secret) return std::string((s.*member).empty() ? "(unset)" : "(set)");
                return s.*member;
            }};
}

// Only the listed lower-case words count; "True" or an empty value is refused and leaves the field
// as it was.
Setting flag(const char* name, const char* help, bool ServerSettings::*member) {
    return {
        name, help,
        [member](ServerSettings& s, const std::string& v) {
            if (v == "1" || v == "true" || v == "yes" || v == "on") return s.*member = true;
            // The result says whether the word was understood, not what the flag became. The
            // assignment yields false, so it is negated to report success; the line above can
            // return its assignment directly.
            if (v == "0" || v == "false" || v == "no" || v == "off") return !(s.*member = false);
            return false;
        },
        [member](const ServerSettings& s) { return std::string(s.*member ? "true" : "false"); }};
}

// Built once, on the first call, and not changed afterwards, so references and pointers to its
// rows stay valid for the rest of the run. The help text lists the settings in this order.
// "config" has no row: parseServerArguments handles it itself, and inside a settings file it is an
// unknown name.
const std::vector<Setting>& table() {
    static const std::vector<Setting> settings = {
        text("bind", "address to listen on", &ServerSettings::bind),
        number("port", "UDP port (the second server listens on 15055)", &ServerSettings::port),
        number("max-peers", "connections held at once by one thread", &ServerSettings::maxPeers),
        number("threads",
               "service threads, each with its own socket on the port (a room lives on one)",
               &ServerSettings::threads),
        number("peers-per-address", "connections from one IP address",
               &ServerSettings::peersPerAddress),
        number("max-packet-bytes", "largest packet accepted (ENet limit)",
               &ServerSettings::maxPacketBytes),
        number("max-waiting-data-bytes", "bytes ENet may buffer for one connection",
               &ServerSettings::maxWaitingDataBytes),
        number("socket-receive-bytes", "UDP receive buffer asked of the kernel",
               &ServerSettings::socketReceiveBytes),
        number("socket-send-bytes", "UDP send buffer asked of the kernel",
               &ServerSettings::socketSendBytes),
        number("stats-interval-seconds",
               "interval of the traffic and relay-delay log line (0: never)",
               &ServerSettings::statsIntervalSeconds),
        number("min-pass-interval-us",
               "longest wait between the starts of two busy service passes, which the server "
               "shortens to ten times the cost of an idle pass (0: no wait)",
               &ServerSettings::minPassIntervalUs),
        number("peer-timeout-ms", "silence after which a connection counts as dead",
               &ServerSettings::peerTimeoutMs),
        number("retransmit-give-up-ms",
               "time ENet keeps resending one reliable message before it drops the connection",
               &ServerSettings::retransmitGiveUpMs),
        number("ping-interval-ms", "keep-alive interval", &ServerSettings::pingIntervalMs),
        number("hello-timeout-ms", "time a new connection has to say hello",
               &ServerSettings::helloTimeoutMs),
        number("handshake-timeout-ms", "time a connection handshake may stay unfinished",
               &ServerSettings::handshakeTimeoutMs),
        number("max-queued-bytes-per-peer",
               "bytes waiting for one connection past which it is dropped as too slow",
               &ServerSettings::maxQueuedBytesPerPeer),
        number("max-message-bytes", "largest single message accepted",
               &ServerSettings::maxMessageBytes),
        number("messages-per-second", "sustained operations per client; more are dropped",
               &ServerSettings::messagesPerSecond),
        number("message-burst", "operations a client may send in a burst",
               &ServerSettings::messageBurst),
        number("stream-bytes-per-second", "state stream bytes per client; more are dropped",
               &ServerSettings::streamBytesPerSecond),
        text("ticket-secret", "secret that signs session tickets", &ServerSettings::ticketSecret,
             true),
        flag("allow-guests", "development only: accept connections without a ticket",
             &ServerSettings::allowGuests),
        text("moderator-password-hash",
             "salted hash of the moderator password (make one with --hash-password)",
             &ServerSettings::moderatorPasswordHash, true),
        number("moderator-attempts", "wrong moderator passwords allowed per window",
               &ServerSettings::moderatorAttempts),
        number("moderator-window-seconds", "window of the moderator attempt limit",
               &ServerSettings::moderatorWindowSeconds),
        number("room-code-attempts", "wrong room codes allowed per address and account a window",
               &ServerSettings::roomCodeAttempts),
        number("room-code-window-seconds", "window of the room code attempt limit",
               &ServerSettings::roomCodeWindowSeconds),
        number("guess-backoff-ms", "lock-out after a wrong guess, doubled for each further one",
               &ServerSettings::guessBackoffMs),
        number("password-workers",
               "threads that check moderator passwords (0: on the service thread)",
               &ServerSettings::passwordWorkers),
        number("master-silence-ms",
               "stream silence of the master after which a member may take over",
               &ServerSettings::masterSilenceMs),
        number("max-room-property-keys", "keys of one room's properties",
               &ServerSettings::maxRoomPropertyKeys),
        number("max-player-property-keys", "keys of one player's properties",
               &ServerSettings::maxPlayerPropertyKeys),
        number("max-property-value-bytes", "largest property value (encoded)",
               &ServerSettings::maxPropertyValueBytes),
        number("max-room-property-bytes", "all of one room's properties (encoded)",
               &ServerSettings::maxRoomPropertyBytes),
        number("max-player-property-bytes", "all of one player's properties (encoded)",
               &ServerSettings::maxPlayerPropertyBytes),
        number("max-lobby-property-bytes", "the lobby-published properties of one room",
               &ServerSettings::maxLobbyPropertyBytes),
        number("lobby-update-ms", "shortest interval between two lobby updates of one room",
               &ServerSettings::lobbyUpdateMs),
        number("max-snapshot-bytes", "largest room snapshot a joiner is sent",
               &ServerSettings::maxSnapshotBytes),
        number("vote-kick-needed", "agreeing players (the voter included) that ban",
               &ServerSettings::voteKickNeeded),
        number("vote-kick-seconds", "time a vote kick stays open",
               &ServerSettings::voteKickSeconds),
        number("cache-max-entries", "cached creations and buffered calls per room",
               &ServerSettings::cacheMaxEntries),
        number("cache-max-bytes", "bytes of cached events per room",
               &ServerSettings::cacheMaxBytes),
        number("max-rooms", "rooms held at once", &ServerSettings::maxRooms),
        number("max-name-bytes", "longest room name, nickname or user id",
               &ServerSettings::maxNameBytes),
        text("protected-keys", "room properties clients cannot rewrite after creation",
             &ServerSettings::protectedKeys),
        text("code-key", "room property holding the room code", &ServerSettings::codeKey),
        text("no-code-value", "value of the code property for rooms without a code",
             &ServerSettings::noCodeValue),
        text("ban-list-key", "room property listing banned user ids", &ServerSettings::banListKey),
        text("ban-list-separator", "separator of the banned user ids",
             &ServerSettings::banListSeparator),
        number("server-time-start-ms", "value of the 32-bit server clock at start",
               &ServerSettings::serverTimeStartMs),
        number("chat-port", "UDP port of the chat service (0: no chat service)",
               &ServerSettings::chatPort),
        number("chat-history-lines", "lines a chat channel keeps for those who join later",
               &ServerSettings::chatHistoryLines),
        number("chat-peer-timeout-ms", "silence after which a chat connection counts as dead",
               &ServerSettings::chatPeerTimeoutMs),
        number("chat-max-line-bytes", "largest chat line accepted",
               &ServerSettings::chatMaxLineBytes),
        number("chat-lines-per-second", "sustained chat requests per client; more are dropped",
               &ServerSettings::chatLinesPerSecond),
        number("chat-line-burst", "chat requests a client may send in a burst",
               &ServerSettings::chatLineBurst),
        number("voice-port", "UDP port of the voice relay (0: no voice relay)",
               &ServerSettings::voicePort),
        text("voice-key", "key that signs voice entry tokens (random per start when unset)",
             &ServerSettings::voiceKey, true),
        number("voice-token-seconds", "how long a voice entry token may be used",
               &ServerSettings::voiceTokenSeconds),
    };
    return settings;
}

// Compares the exact name, without dashes, and returns null for an unknown one. The pointer refers
// to a row of the static table, so callers may keep it but do not own it.
const Setting* findSetting(const std::string& name) {
    for (const auto& s : table())
        if (name == s.name) return &s;
    return nullptr;
}

// Strips spaces, tabs and carriage returns at both ends. The carriage return matters for files
// with Windows line endings, where getline removes only the newline.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    // A blank text has no first character to keep; without this return, substr would be called
    // with npos and throw.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    // The end is inclusive, hence the + 1: for " ab " b is 1 and e is 2, which gives a length of
    // 2.
    return s.substr(b, e - b + 1);
}

}  // namespace

// Splits protectedKeys at commas, trims each part and leaves out empty ones: "a, b,,c" gives a, b
// and c. A key therefore cannot contain a comma or begin or end with a space. The list is built
// anew on each call.
std::vector<std::string> ServerSettings::protectedKeyList() const {
    std::vector<std::string> out;
    std::stringstream ss(protectedKeys);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!trim(item).empty()) out.push_back(trim(item));
    return out;
}

// Applies the file line by line and stops at the first line it cannot use; the lines before it
// stay applied. When a name occurs twice, the later line wins.
bool readSettingsFile(const std::string& path, ServerSettings& settings, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read settings file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // what an editor shows.
        ++number;
        line = trim(line);
        // A # starts a comment only at the beginning of a line; after a value it belongs to the
        // value.
        if (line.empty() || line[0] == '#') continue;
        // The first equals sign divides the line, so a value may itself contain more of them.
        size_t eq = line.find('=');
        std::string name = trim(line.substr(0, eq));
        // A line without an equals sign gets a null row. The check below then stops before it
        // evaluates eq + 1, which would wrap from npos to 0 and take the whole line as the value.
        const Setting* s = eq == std::string::npos ? nullptr : findSetting(name);
        if (!s || !s->set(settings, trim(line.substr(eq + 1)))) {
            error = path + ":" + std::to_string(number) + ": bad setting line";
            return false;
        }
    }
    return true;
}

// Works in three steps: collect all name and value pairs, read the settings files among them, then
// apply the remaining flags. Collecting first lets --config stand anywhere: with `--port 6000
// --config FILE`, the port is 6000 even if the file sets another.
bool parseServerArguments(int argc, const char* const* argv, ServerSettings& settings,
                          std::string& error, bool& helpWanted) {
    helpWanted = false;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Returns before any setting is applied, so the caller must look at helpWanted before
        // using the settings. A malformed argument further left is reported first.
        if (arg == "--help" || arg == "-h") {
            helpWanted = true;
            return true;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument " + arg;
            return false;
        }
        arg = arg.substr(2);
        std::string value;
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            // The value must be taken before arg is cut at the equals sign, or the text after it
            // would be lost. `--name=a=b` gives the value "a=b", and `--name=` gives an empty one.
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, even with leading dashes. On/off
            // settings need a value too: `--allow-guests true`, not the bare name.
            value = argv[++i];
        } else {
            error = "missing value for --" + arg;
            return false;
        }
        pairs.emplace_back(arg, value);
    }
    // Several --config files are read in the order given, later ones overriding earlier ones
    // setting by setting; settingsFile keeps the last path.
    for (const auto& [name, value] : pairs)
        if (name == "config") {
            settings.settingsFile = value;
            if (!readSettingsFile(value, settings, error)) return false;
        }
    // Flags are applied from left to right, so a repeated one ends with its last value.
    for (const auto& [name, value] : pairs) {
        if (name == "config") continue;
        const Setting* s = findSetting(name);
        if (!s) {
            error = "unknown setting --" + name;
            return false;
        }
        if (!s->set(settings, value)) {
            // Showing the value does not reveal secrets: the secret rows are made by text, whose
            // setter accepts everything, so only numbers and on/off settings get here.
            error = "bad value for --" + name + ": " + value;
            return false;
        }
    }
    return true;
}

std::string serverHelpText() {
    // A default-constructed object supplies the printed defaults, so the help text follows the
    // initialisers in the header without a second list to maintain.
    ServerSettings defaults;
    std::ostringstream os;
    os << "hookhammer-server: the realtime room service\n\n"
       << "usage: hookhammer-server [--config FILE] [--NAME VALUE]...\n"
       << "       hookhammer-server --hash-password   (reads a password on stdin, prints its "
          "hash)\n"
       << "       hookhammer-server --issue-ticket USERID NICKNAME SECONDS   (uses "
          "--ticket-secret)\n\n"
       << "settings (also `NAME = VALUE` lines of the --config file):\n";
    // Written by hand because the table has no row for it.
    os << "  --config FILE\n      settings file read before the flags\n";
    for (const auto& s : table())
        os << "  --" << s.name << " VALUE\n      " << s.help << " (default " << s.get(defaults)
           << ")\n";
    return os.str();
}

}  // namespace hh::realtime
