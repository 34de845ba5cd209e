// hookhammer-server: the realtime room service on UDP, with the chat service and the voice
// relay beside it.
#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "app/server/ChatVoiceHost.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/SessionTicket.h"
#include "platform/net/protocol/ThreadTimes.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/PasswordHash.h"
#include "services/realtime/RoomServer.h"
#include "services/realtime/ServerSettings.h"

namespace {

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

int issueTicketCommand(const hh::realtime::ServerSettings& settings, int argc, char** argv,
                       int at) {
    (void)argc;
    if (settings.ticketSecret.empty()) {
        std::cerr << "--ticket-secret is not set\n";
        return 2;
    }
    hh::net::SessionTicket t{argv[at + 1], argv[at + 2],
                             static_cast<int64_t>(std::time(nullptr)) + std::stoll(argv[at + 3])};
    std::cout << hh::net::issueTicket(t, settings.ticketSecret) << "\n";
    return 0;
}

std::string statsLine(const hh::realtime::EnetServerHost& host,
                      const hh::realtime::RoomServer& server, hh::net::ThreadTimes& since) {
    const auto& pass = host.passStats();
    const auto& s = server.stats();
    auto now = hh::net::ThreadTimes::current();
    auto used = now - since;
    since = now;
    return "stats: cpu " + std::to_string(used.cpuNs / 1000000) + " ms, waited for a cpu " +
           std::to_string(used.waitNs / 1000000) + " ms; " + std::to_string(server.sessionCount()) +
           " sessions, " + std::to_string(server.roomCount()) + " rooms; " +
           std::to_string(pass.passes) + " passes, " + std::to_string(pass.received) +
           " datagrams in, " + std::to_string(pass.datagramsOut) + " out, busiest pass " +
           std::to_string(pass.busiestPassUs) + "us; relay delay " + pass.relay.summary() +
           "; dropped: malformed " + std::to_string(s.droppedMalformed) + ", oversized " +
           std::to_string(s.droppedOversized) + ", flood " + std::to_string(s.droppedFlood) +
           ", not allowed " + std::to_string(s.droppedNotAllowed) + "; transport errors " +
           std::to_string(host.serviceErrors());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args{argv[0]};
    int ticketAt = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hash-password") == 0) return hashPasswordCommand();
        if (std::strcmp(argv[i], "--issue-ticket") == 0) {
            if (i + 3 >= argc) {
                std::cerr << "usage: --issue-ticket USERID NICKNAME SECONDS\n";
                return 2;
            }
            ticketAt = i;
            i += 3;
            continue;
        }
        args.push_back(argv[i]);
    }
    hh::realtime::ServerSettings settings;
    std::string error;
    bool help = false;
    if (!hh::realtime::parseServerArguments(static_cast<int>(args.size()), args.data(), settings,
                                            error, help)) {
        std::cerr << error << "\n\n" << hh::realtime::serverHelpText();
        return 2;
    }
    if (help) {
        std::cout << hh::realtime::serverHelpText();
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
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

    auto log = [](std::string_view line) { std::cerr << line << "\n"; };
    hh::realtime::EnetServerHost host(settings, log);
    if (!host.start(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    hh::net::SteadyClock clock;
    hh::realtime::RoomServer server(settings, host, clock, log);
    std::cerr << "hookhammer-server listening on " << settings.bind << ":" << host.boundPort()
              << "\n";
    hh::ChatVoiceHost side(settings);
    if (settings.chatPort != 0) {
        if (!side.startChat(error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cerr << "chat service on " << settings.bind << ":" << side.chatPort() << "\n";
    }
    timespec zero{0, 0};
    uint64_t statsEveryMs = uint64_t{settings.statsIntervalSeconds} * 1000;
    uint64_t statsDueMs = clock.nowMs() + statsEveryMs;
    auto times = hh::net::ThreadTimes::current();
    while (sigtimedwait(&stopSignals, nullptr, &zero) < 0) {
        host.servicePass(server, 5, clock.nowMs());
        side.drainLog(log);
        if (statsEveryMs != 0 && clock.nowMs() >= statsDueMs) {
            statsDueMs += statsEveryMs;
            log(statsLine(host, server, times));
            host.resetPassStats();
        }
    }
    log(statsLine(host, server, times));
    std::cerr << "hookhammer-server stopping\n";
    return 0;
}
