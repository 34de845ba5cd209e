#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/protocol/Endpoints.h"

namespace hh::realtime {

// Every knob of the room service. Defaults suit a public server; each one is a command-line
// flag (`--name value`) and a line of the settings file (`name = value`).
struct ServerSettings {
    std::string bind = "0.0.0.0";
    uint16_t port = net::kDefaultRoomPort;
    uint32_t maxPeers = 4000;
    uint32_t peersPerAddress = 16;
    uint32_t maxPacketBytes = 256 * 1024;
    uint32_t maxWaitingDataBytes = 4 * 1024 * 1024;
    // Room for bursts while the service loop is busy: the kernel caps these at its own
    // maximum (net.core.rmem_max / wmem_max).
    uint32_t socketReceiveBytes = 4 * 1024 * 1024;
    uint32_t socketSendBytes = 4 * 1024 * 1024;
    uint32_t statsIntervalSeconds = 60;
    // Shortest time from the start of one busy service pass (8 datagrams or more) to the
    // next. Every pass walks all of ENet's peer slots two or three times (about 85 µs at 2,000
    // clients), so passes that follow each datagram spend more on that than on the traffic.
    uint32_t minPassIntervalUs = 500;
    uint32_t peerTimeoutMs = 2000;
    uint32_t pingIntervalMs = 500;
    uint32_t maxMessageBytes = 256 * 1024;
    uint32_t messagesPerSecond = 400;
    uint32_t messageBurst = 800;
    uint32_t streamBytesPerSecond = 64 * 1024;
    std::string ticketSecret;
    bool allowGuests = false;
    std::string moderatorPasswordHash;
    uint32_t moderatorAttempts = 5;
    uint32_t moderatorWindowSeconds = 600;
    uint32_t voteKickNeeded = 7;
    uint32_t voteKickSeconds = 30;
    uint32_t cacheMaxEntries = 20000;
    uint32_t cacheMaxBytes = 16 * 1024 * 1024;
    uint32_t maxRooms = 5000;
    uint32_t maxNameBytes = 96;
    std::string protectedKeys = "地图,密码,口令,黑名单,道具";
    std::string codeKey = "口令";
    std::string noCodeValue = "没有密码";
    std::string banListKey = "黑名单";
    std::string banListSeparator = "|";
    uint32_t serverTimeStartMs = 0;
    // The chat service and the voice relay of the same process, each on a port of its own.
    uint16_t chatPort = net::kDefaultChatPort;
    uint32_t chatHistoryLines = 50;
    uint32_t chatMaxLineBytes = 512;
    uint32_t chatLinesPerSecond = 2;
    uint32_t chatLineBurst = 8;
    uint16_t voicePort = net::kDefaultVoicePort;
    std::string voiceKey;  // signs voice entry tokens; a random key per start when unset
    uint32_t voiceTokenSeconds = 60;
    std::string settingsFile;

    std::vector<std::string> protectedKeyList() const;
};

// Fills `settings` from the arguments (a `--config FILE` is read first, flags then win).
// False with `error` set on an unknown name or a bad value; `helpWanted` on --help.
bool parseServerArguments(int argc, const char* const* argv, ServerSettings& settings,
                          std::string& error, bool& helpWanted);
bool readSettingsFile(const std::string& path, ServerSettings& settings, std::string& error);
std::string serverHelpText();

}  // namespace hh::realtime
