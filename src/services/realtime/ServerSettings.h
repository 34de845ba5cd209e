#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/protocol/Endpoints.h"
#include "platform/net/protocol/Protocol.h"

namespace hh::realtime {

// Every knob of the room service. Defaults suit a public server; each one is a command-line
// flag (`--name value`) and a line of the settings file (`name = value`).
struct ServerSettings {
    std::string bind = "0.0.0.0";
    uint16_t port = net::kDefaultRoomPort;
    uint32_t maxPeers = 4000;  // per thread
    // Service threads, each with its own socket on the port; a room lives on the thread of
    // the player who made it. One suits small machines.
    uint32_t threads = 1;
    uint32_t peersPerAddress = 16;
    // Packets up to this size are taken in, so that a message over max-message-bytes can be
    // answered rather than stall its sender.
    uint32_t maxPacketBytes = 1024 * 1024;
    uint32_t maxWaitingDataBytes = 4 * 1024 * 1024;
    // Room for bursts while the service loop is busy: the kernel caps these at its own
    // maximum (net.core.rmem_max / wmem_max).
    uint32_t socketReceiveBytes = 4 * 1024 * 1024;
    uint32_t socketSendBytes = 4 * 1024 * 1024;
    uint32_t statsIntervalSeconds = 60;
    // The longest wait from the start of one busy service pass (8 datagrams or more) to the
    // next; 0: no wait. Every pass walks ENet's peer slots in use two or three times, so
    // passes that follow each datagram spend more on that than on the traffic: the server
    // waits ten times what a pass without traffic costs, up to this.
    uint32_t minPassIntervalUs = 500;
    // A peer is dead after this long without a single datagram from it; a lossy link that
    // still delivers some is not. ENet's own per-command give-up time is the longer one below.
    uint32_t peerTimeoutMs = 2000;
    uint32_t retransmitGiveUpMs = 10000;
    // Any datagram counts as a sign of life, so a streaming peer needs no keep-alive; an idle
    // one still sends four in two seconds, and all four must be lost for it to count as dead.
    uint32_t pingIntervalMs = 500;
    // A connection that has not said hello by then is closed; a handshake that is not
    // finished by then frees its slot.
    uint32_t helloTimeoutMs = 5000;
    uint32_t handshakeTimeoutMs = 1500;
    // Bytes queued to one connection (unsent or unacknowledged) past which it is dropped as a
    // consumer too slow to follow; above the largest join replay (snapshot + event cache).
    uint32_t maxQueuedBytesPerPeer = 40 * 1024 * 1024;
    uint32_t maxMessageBytes = net::kMaxMessageBytes;
    uint32_t messagesPerSecond = 400;
    uint32_t messageBurst = 800;
    uint32_t streamBytesPerSecond = 64 * 1024;
    std::string ticketSecret;
    bool allowGuests = false;
    std::string moderatorPasswordHash;
    uint32_t moderatorAttempts = 5;
    uint32_t moderatorWindowSeconds = 600;
    // Wrong room codes allowed per address and per account in a window; each wrong guess
    // (moderator password or room code) locks the next one out for a doubling time from this.
    uint32_t roomCodeAttempts = 10;
    uint32_t roomCodeWindowSeconds = 600;
    uint32_t guessBackoffMs = 250;
    uint32_t passwordWorkers = 2;
    // The current master must have streamed nothing this long before a member may take over.
    uint32_t masterSilenceMs = 5000;
    // Property limits, far above what a game sets and below what a client takes in a room
    // snapshot (1,024 keys a map, 1 MB a value).
    uint32_t maxRoomPropertyKeys = 256;
    uint32_t maxPlayerPropertyKeys = 64;
    uint32_t maxPropertyValueBytes = 16 * 1024;
    uint32_t maxRoomPropertyBytes = 128 * 1024;
    uint32_t maxPlayerPropertyBytes = 2 * 1024;
    // The lobby-published properties of one room, together; one room's lobby entry is sent
    // at most once per interval.
    uint32_t maxLobbyPropertyBytes = 512;
    uint32_t lobbyUpdateMs = 1000;
    // Largest join snapshot (room, players); a join that would exceed it is refused.
    uint32_t maxSnapshotBytes = 768 * 1024;
    uint32_t voteKickNeeded = 7;
    uint32_t voteKickSeconds = 30;
    uint32_t cacheMaxEntries = 20000;
    uint32_t cacheMaxBytes = 16 * 1024 * 1024;
    uint32_t maxRooms = 5000;
    uint32_t maxNameBytes = 96;
    // Set when a room is made and never by its members: the lobby's five, and the editor level
    // a custom room carries (its name and packed chunks).
    std::string protectedKeys =
        "地图,密码,口令,黑名单,道具,关卡名,关卡数据1,关卡数据2,关卡数据3,关卡数据4,关卡数据5,"
        "关卡数据6,关卡数据7";
    std::string codeKey = "口令";
    std::string noCodeValue = "没有密码";
    std::string banListKey = "黑名单";
    std::string banListSeparator = "|";
    uint32_t serverTimeStartMs = 0;
    // The chat service and the voice relay of the same process, each on a port of its own.
    uint16_t chatPort = net::kDefaultChatPort;
    uint32_t chatHistoryLines = 50;
    // Chat is not time-critical: a game that stalls for a few seconds (a level loading on a slow
    // machine) keeps its channels, and a channel's history survives its players' hiccups.
    uint32_t chatPeerTimeoutMs = 10000;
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
