// hookhammer-server: the realtime room service on UDP, with the chat service and the voice
// relay beside it, and the accounts service and the update files over HTTP.
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

#include "app/server/ChatVoiceHost.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/ThreadTimes.h"
#include "services/admin/AdminService.h"
#include "services/admin/StatusBoard.h"
#include "services/cluster/ClusterSettings.h"
#include "services/cluster/RedisDirectory.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/PasswordHash.h"
#include "services/realtime/RoomServer.h"
#include "services/realtime/ServerSettings.h"
#include "services/realtime/ShardThreads.h"
#include "services/stack/HttpServices.h"

namespace {

// Takes the password as one line from stdin, so it never stands among the process's arguments.
// Only the line end is dropped; spaces count as part of the password. An empty line or an ended
// input gives exit code 2.
int hashPasswordCommand() {
    std::string password;
    std::getline(std::cin, password);
    if (password.empty()) {
        std::cerr << "no password on stdin\n";
        return 2;
    }
    std::cout << hh::realtime::hashPassword(password) << "\n";
    return 0;
}

// `at` is the place of --issue-ticket in argv. main has already checked that three arguments
// follow it, so at + 1 to at + 3 are in range. The settings must be parsed first, because the
// signing secret comes from them.
int issueTicketCommand(const hh::realtime::ServerSettings& settings, int argc, char** argv,
                       int at) {
    (void)argc;
    if (settings.ticketSecret.empty()) {
        std::cerr << "--ticket-secret is not set\n";
        return 2;
    }
    int64_t seconds = 0;
    std::string_view text = argv[at + 3];
    // from_chars stops at the first character that is no digit, so `end` must also reach the end
    // of the text: "3600" passes, while "3600s" and "+3600" are refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size() || seconds <= 0 ||
        seconds > int64_t{10} * 365 * 24 * 3600) {
        std::cerr << "--issue-ticket: SECONDS must be a whole number of seconds (1 to ten "
                     "years), not \""
                  << text << "\"\n";
        return 2;
    }
    // The ticket's last field is a point in time, not a duration: now in Unix seconds plus the
    // seconds asked for.
    hh::net::SessionTicket t{argv[at + 1], argv[at + 2],
                             static_cast<int64_t>(std::time(nullptr)) + seconds};
    std::cout << hh::net::issueTicket(t, settings.ticketSecret) << "\n";
    return 0;
}

// `thread` (from 1) when the server has several service threads, each with its own line.
std::string statsLine(const hh::realtime::EnetServerHost& host,
                      const hh::realtime::RoomServer& server, hh::net::ThreadTimes& since,
                      size_t thread = 0) {
    const auto& pass = host.passStats();
    const auto& s = server.stats();
    auto now = hh::net::ThreadTimes::current();
    // `since` belongs to the caller and is moved on to now, so each line shows the cpu time used
    // since the line before it. It has to be the calling thread's own.
    auto used = now - since;
    since = now;
    std::string which = thread == 0 ? "" : "thread " + std::to_string(thread) + ": ";
    return "stats: " + which + "cpu " + std::to_string(used.cpuNs / 1000000) +
           " ms, waited for a cpu " + std::to_string(used.waitNs / 1000000) + " ms; " +
           std::to_string(server.sessionCount()) + " sessions, " +
           std::to_string(server.roomCount()) + " rooms; " + std::to_string(pass.passes) +
           " passes, " + std::to_string(pass.received) + " datagrams in, " +
           std::to_string(pass.datagramsOut) + " out in " + std::to_string(pass.receiveCalls) +
           " + " + std::to_string(pass.sendCalls) + " system calls, paced " +
           std::to_string(pass.paceUs) + "us, busiest pass " + std::to_string(pass.busiestPassUs) +
           "us; relay delay " + pass.relay.summary() + "; dropped: malformed " +
           std::to_string(s.droppedMalformed) + ", oversized " +
           std::to_string(s.droppedOversized) + ", flood " + std::to_string(s.droppedFlood) +
           ", not allowed " + std::to_string(s.droppedNotAllowed) + "; transport errors " +
           std::to_string(host.serviceErrors());
}

// What the status page shows of this server, taken once a second on the server's thread.
class StatusTaker {
  public:
    explicit StatusTaker(std::string id) : id_(std::move(id)), startedAt_(std::time(nullptr)) {}

    // Each call leaves its time and event total behind for the next call's rate, so one taker
    // should follow one server only.
    hh::admin::ServerStatus take(const hh::realtime::EnetServerHost& host,
                                 const hh::realtime::RoomServer& server, uint64_t nowMs,
                                 size_t bans) {
        constexpr size_t kRoomRows = 200;
        hh::admin::ServerStatus out;
        const auto& s = server.stats();
        out.id = id_;
        out.startedAt = startedAt_;
        out.takenAt = std::time(nullptr);
        out.sessions = server.sessionCount();
        out.rooms = server.roomCount();
        out.relayedEvents = s.relayedCalls + s.relayedStreamRecords;
        // The first call has nothing to compare with, and two calls in the same millisecond would
        // divide by zero; both leave the rate at its default. Otherwise 500 more events in 1250 ms
        // give 400 per second.
        if (lastMs_ != 0 && nowMs > lastMs_)
            out.relayedPerSecond = static_cast<double>(out.relayedEvents - lastRelayed_) * 1000.0 /
                                   static_cast<double>(nowMs - lastMs_);
        lastMs_ = nowMs;
        lastRelayed_ = out.relayedEvents;
        const auto& relay = host.passStats().relay;
        out.relayP50Us = relay.percentileUs(0.5);
        out.relayP99Us = relay.percentileUs(0.99);
        out.relayMaxUs = relay.maxUs();
        out.bans = bans;
        out.droppedMalformed = s.droppedMalformed;
        out.droppedOversized = s.droppedOversized;
        out.droppedFlood = s.droppedFlood;
        out.droppedNotAllowed = s.droppedNotAllowed;
        out.transportErrors = host.serviceErrors();
        // Players are summed over every room here, before the list is cut, so the total also
        // counts rooms that get no row.
        server.forEachRoom([&](const hh::realtime::Room& room) {
            out.players += room.playerCount();
            out.roomList.push_back({room.name(), room.appVersion(),
                                    static_cast<int>(room.playerCount()), room.limit(),
                                    room.visible(), room.open(), room.needsCode()});
        });
        // Fullest rooms first, so the cut below drops the emptiest. Rooms with equal player counts
        // have no fixed order.
        std::sort(out.roomList.begin(), out.roomList.end(),
                  [](const auto& a, const auto& b) { return a.players > b.players; });
        if (out.roomList.size() > kRoomRows) out.roomList.resize(kRoomRows);
        return out;
    }

  private:
    std::string id_;
    int64_t startedAt_;
    uint64_t lastMs_ = 0, lastRelayed_ = 0;
};

// The carriage return is in the set so that files with Windows line ends read the same. A string
// of nothing but blanks gives an empty one.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    // For " a b " the first kept character is at 1 and the last at 3, so three characters are
    // copied: "a b". The second search can't fail once the first has found something.
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Takes the HTTP services' settings out of the arguments and of the --config file; what is
// left (the room service's own, the config file's lines among them) goes to the room service.
bool splitArguments(const std::vector<std::string>& in, hh::http::HttpServicesSettings& http,
                    hh::cluster::ClusterOptions& cluster, std::vector<std::string>& roomArgs,
                    std::string& error) {
    std::vector<std::string> fromFile, flags;
    // Offers a setting to the cluster options, then to the HTTP services, and queues what neither
    // knows in `rest` as two entries, name and value. The appliers' return value tells whether the
    // name is theirs, and `ok` whether its value was good. False means that `error` is set and
    // parsing must stop.
    auto take = [&](const std::string& name, const std::string& value,
                    std::vector<std::string>& rest) {
        bool ok = true;
        if (hh::cluster::applyClusterSetting(cluster, name, value, ok)) {
            if (!ok) error = "bad value for --" + name + ": " + value;
            return ok;
        }
        if (!hh::http::applyHttpServicesSetting(http, name, value, ok)) {
            rest.push_back("--" + name);
            rest.push_back(value);
            return true;
        }
        if (!ok) error = "bad value for --" + name + ": " + value;
        return ok;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        std::string arg = in[i];
        // Help requests and anything that doesn't begin with "--" pass through untouched, for the
        // room service's parser to judge.
        if (arg == "--help" || arg == "-h" || arg.rfind("--", 0) != 0) {
            flags.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2), value;
        // Both --name=value and --name value are read. The first '=' splits, so a value may hold
        // more of them; in the second form the next argument is the value whatever it looks like,
        // and is skipped by the loop.
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < in.size()) {
            value = in[++i];
        } else {
            // A last flag without a value is handed on as it is.
            flags.push_back(arg);
            continue;
        }
        if (name != "config") {
            if (!take(name, value, flags)) return false;
            continue;
        }
        std::ifstream file(value);
        if (!file) {
            error = "cannot read settings file " + value;
            return false;
        }
        std::string line;
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // an editor. A '#' opens a comment only at the start of a line; further on it belongs to
        // the value.
        for (int number = 1; std::getline(file, line); ++number) {
            line = trimmed(line);
            if (line.empty() || line[0] == '#') continue;
            size_t eq = line.find('=');
            if (eq == std::string::npos) {
                error = value + ":" + std::to_string(number) + ": bad setting line";
                return false;
            }
            // "name = a=b" gives the name "name" and the value "a=b": the split is at the first
            // '=' and both sides are trimmed.
            if (!take(trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1)), fromFile))
                return false;
        }
    }
    roomArgs = fromFile;  // flags come after the file's lines, so they win
    roomArgs.insert(roomArgs.end(), flags.begin(), flags.end());
    return true;
}

}  // namespace

// Runs the one-off commands, or else reads the settings, starts the services in order of
// dependence and then serves shard 0 in its own loop until a stop signal. Exit code 2 stands for
// bad usage or settings, 1 for a service that could not start. Locals are destroyed in reverse
// order, so what is declared earlier may be referred to by what comes later.
int main(int argc, char** argv) {
    std::vector<std::string> given;
    int ticketAt = -1;
    for (int i = 1; i < argc; ++i) {
        // Answers as soon as it is met, before any setting is read.
        if (std::strcmp(argv[i], "--hash-password") == 0) return hashPasswordCommand();
        if (std::strcmp(argv[i], "--issue-ticket") == 0) {
            if (i + 3 >= argc) {
                std::cerr << "usage: --issue-ticket USERID NICKNAME SECONDS\n";
                return 2;
            }
            // Only the place is kept for now, as the secret may still come from a later flag or a
            // file. The three operands are skipped, so a nickname that looks like a flag isn't
            // read as one.
            ticketAt = i;
            i += 3;
            continue;
        }
        given.push_back(argv[i]);
    }
    hh::realtime::ServerSettings settings;
    hh::http::HttpServicesSettings httpSettings;
    hh::cluster::ClusterOptions clusterOptions;
    std::string error;
    bool help = false;
    std::vector<std::string> roomArgs;
    if (!splitArguments(given, httpSettings, clusterOptions, roomArgs, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    // The pointers lead into roomArgs' strings, so that vector must not change until parsing is
    // done. argv[0] fills the program name's usual place.
    std::vector<const char*> args{argv[0]};
    for (const auto& a : roomArgs) args.push_back(a.c_str());
    if (!hh::realtime::parseServerArguments(static_cast<int>(args.size()), args.data(), settings,
                                            error, help)) {
        std::cerr << error << "\n\n"
                  << hh::realtime::serverHelpText() << "\n"
                  << hh::http::httpServicesHelpText() << "\n"
                  << hh::cluster::clusterHelpText();
        return 2;
    }
    if (help) {
        std::cout << hh::realtime::serverHelpText() << "\n"
                  << hh::http::httpServicesHelpText() << "\n"
                  << hh::cluster::clusterHelpText();
        return 0;
    }
    if (ticketAt >= 0) return issueTicketCommand(settings, argc, argv, ticketAt);
    if (settings.ticketSecret.empty() && !settings.allowGuests) {
        std::cerr << "set --ticket-secret (or --allow-guests true for development)\n";
        return 2;
    }

    // Stop requests are collected synchronously each pass instead of in a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before any thread is started, since new threads inherit the mask. An unblocked
    // SIGTERM would end the process at once, without the orderly shutdown below.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

    if (settings.threads < 1 || settings.threads > 64) {
        std::cerr << "--threads must be 1 to 64\n";
        return 2;
    }
    // The board and the lock are captured by reference in `log`, which nearly everything below
    // holds, so they are declared first and destroyed last.
    hh::admin::StatusBoard statusBoard;
    std::mutex logLock;  // several service threads write lines
    auto log = [&statusBoard, &logLock](std::string_view line) {
        // Held for both the output and the board, so lines from different threads don't mix.
        std::lock_guard lock(logLock);
        std::cerr << line << "\n";
        if (hh::admin::looksLikeError(line)) statusBoard.noteError(std::string(line));
    };
    std::unique_ptr<hh::realtime::ShardHub> shards;
    hh::realtime::EnetServerHost host(settings, log);
    // A single thread runs without a hub, and `shards` stays null. With more, the host learns its
    // shard number and wake handle before it starts.
    if (settings.threads > 1) {
        shards = std::make_unique<hh::realtime::ShardHub>(settings, settings.threads);
        host.setShard(0, settings.threads);
        host.setWakeHandle(shards->wakeHandle(0));
    }
    // Comes before the cluster directory and the other shard threads, because both are given the
    // port that was really bound.
    if (!host.start(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    hh::http::HttpServices http(httpSettings, settings.ticketSecret, log);
    if (!http.start(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::unique_ptr<hh::cluster::RedisDirectory> directory;
    // Without a redis setting `directory` stays null, which each later use tests for.
    if (!clusterOptions.redis.empty()) {
        hh::cluster::ClusterSettings cs;
        if (!hh::cluster::clusterSettings(clusterOptions, settings.bind, host.boundPort(), cs,
                                          error)) {
            std::cerr << error << "\n";
            return 2;
        }
        directory = std::make_unique<hh::cluster::RedisDirectory>(
            cs, [log](const std::string& line) { log(line); });
        directory->start();
    }
    hh::net::SteadyClock clock;
    hh::realtime::RoomServer server(settings, host, clock, log);
    // Used for this server and handed to the other shard threads for theirs. The checks refer to
    // `http` and ask it anew on each call, so a changed blacklist counts at once; they may be
    // called from several threads.
    auto configure = [&http, &directory](hh::realtime::RoomServer& s) {
        if (directory) s.setClusterDirectory(directory.get());
        s.setBanCheck([&http](const std::string& id) { return http.blacklist().contains(id); });
        s.setFriendCheck(
            [&http](const std::string& a, const std::string& b) { return http.areFriends(a, b); });
    };
    configure(server);
    // The first thread's shard is this loop's; the others run on threads of their own.
    std::unique_ptr<hh::realtime::ShardThreads> others;
    if (shards) {
        // Set before any shard joins or starts, so that all of them find the same start time.
        shards->startMs = clock.nowMs();
        server.joinShards(*shards, 0);
        others = std::make_unique<hh::realtime::ShardThreads>(*shards, settings, clock, log);
        // statsLine numbers threads from 1 and takes 0 for a server with a single thread, so the
        // index is raised by one. This loop's own line goes out as thread 1.
        others->setStatsLine([](const auto& h, const auto& s, auto& since,
                                size_t i) { return statsLine(h, s, since, i + 1); },
                             uint64_t{settings.statsIntervalSeconds} * 1000);
        if (!others->start(host.boundPort(), configure, error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    std::cerr << "hookhammer-server listening on " << settings.bind << ":" << host.boundPort()
              << "\n";
    hh::ChatVoiceHost side(settings);
    // Here port 0 means that the service is off, so the "any free port" case of startChat and
    // startVoice isn't reached from main.
    if (settings.chatPort != 0) {
        if (!side.startChat(error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cerr << "chat service on " << settings.bind << ":" << side.chatPort() << "\n";
    }
    if (settings.voicePort != 0) {
        if (!side.startVoice(error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cerr << "voice relay on " << settings.bind << ":" << side.voicePort() << "\n";
    }
    hh::admin::AdminService admin(
        {httpSettings.adminBind, httpSettings.adminPort, httpSettings.adminToken}, statusBoard);
    if (httpSettings.adminPort != 0) {
        if (admin.start(error))
            std::cerr << "status page and metrics on " << httpSettings.adminBind << ":"
                      << admin.port() << "\n";
        else if (!httpSettings.adminToken.empty() ||
                 hh::admin::isLoopbackAddress(httpSettings.adminBind))
            log("admin port not started (the server runs without it): " + error);
        else {
            std::cerr << error << "\n";
            return 2;
        }
    }
    StatusTaker statusTaker(settings.bind + ":" + std::to_string(host.boundPort()));
    // Zero is already past, so the first pass publishes a status at once; the first stats line
    // waits a full interval.
    uint64_t statusDueMs = 0;
    timespec zero{0, 0};
    uint64_t statsEveryMs = uint64_t{settings.statsIntervalSeconds} * 1000;
    uint64_t statsDueMs = clock.nowMs() + statsEveryMs;
    auto times = hh::net::ThreadTimes::current();
    // With a zero timeout this only polls: it returns -1 while no signal is pending, and the
    // signal's number, which ends the loop, once one is.
    while (sigtimedwait(&stopSignals, nullptr, &zero) < 0) {
        host.servicePass(server, 5, clock.nowMs());
        // The voice relay's questions wait for this call, as the rooms may be read only on this
        // thread. A long pass delays the answers.
        side.answerMembership(server);
        side.drainLog(log);
        if (clock.nowMs() >= statusDueMs) {
            // Counted from now, so seconds missed in a slow pass are dropped, not made up for.
            statusDueMs = clock.nowMs() + 1000;
            // Hides the shard threads' `others` inside this block; here the name means the other
            // servers of the cluster.
            std::vector<hh::admin::ServerStatus> others;
            if (directory)
                for (const auto& peer : directory->servers()) {
                    // The directory gives just these three figures, so the other fields keep their
                    // defaults.
                    hh::admin::ServerStatus o;
                    o.id = peer.id;
                    o.sessions = peer.sessions;
                    o.rooms = peer.rooms;
                    others.push_back(std::move(o));
                }
            statusBoard.publish(
                statusTaker.take(host, server, clock.nowMs(), http.blacklist().size()),
                std::move(others));
        }
        if (statsEveryMs != 0 && clock.nowMs() >= statsDueMs) {
            // Counted from the last due time, which keeps the rhythm even: a line due at 60000 and
            // written at 60020 is followed by one due at 120000. An interval of 0 turns the lines
            // off.
            statsDueMs += statsEveryMs;
            log(statsLine(host, server, times, shards ? 1 : 0));
            // The pass figures start afresh for the next line, while the server's drop counts
            // aren't reset here.
            host.resetPassStats();
        }
    }
    // Covers the part of an interval since the last regular line.
    log(statsLine(host, server, times, shards ? 1 : 0));
    log("hookhammer-server stopping");
    // Clients hear that the server is going instead of waiting out their timeout.
    if (others) others->stop();
    // By now the other shard threads have been stopped, and the directory is still there for the
    // server to use.
    host.shutdown(server, 500);
    if (directory) {
        // The server lets go of the directory before it stops, so it can't call into a stopped
        // one.
        server.setClusterDirectory(nullptr);
        directory->stop();  // leaves the directory at once
    }
    // The chat, voice, status page and HTTP services are left to their destructors.
    return 0;
}
