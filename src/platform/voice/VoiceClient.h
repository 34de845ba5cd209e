#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/VoiceAudioDevice.h"

namespace hh::net::voice {

// Where the voice relay is and how this player proves it is in the room.
struct VoiceEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = 0;  // 0: no voice relay configured
    std::string ticket;
    std::string guestId;  // development relays only, without a ticket
};

struct VoiceEvent {
    enum class Kind { EnteredRoom, LeftRoom, MembersChanged, DeviceProblem };
    Kind kind = Kind::EnteredRoom;
    int result = 0;  // EnteredRoom: 0 entered, else the refusal code
    std::string error;
    int memberEvent = 0;  // 1 entered, 2 left, 5 talking, 6 stopped talking
    std::vector<std::string> identities;

    static VoiceEvent entered(int result, std::string error = {}) {
        VoiceEvent e;
        e.result = result;
        e.error = std::move(error);
        return e;
    }
    static VoiceEvent left() {
        VoiceEvent e;
        e.kind = Kind::LeftRoom;
        return e;
    }
    static VoiceEvent members(int event, std::vector<std::string> identities = {}) {
        VoiceEvent e;
        e.kind = Kind::MembersChanged;
        e.memberEvent = event;
        e.identities = std::move(identities);
        return e;
    }
    static VoiceEvent deviceProblem(std::string error) {
        VoiceEvent e;
        e.kind = Kind::DeviceProblem;
        e.error = std::move(error);
        return e;
    }
};

struct VoiceStats {
    uint64_t framesSent = 0, packetsReceived = 0, framesPlayed = 0, framesConcealed = 0;
    uint64_t samplesPlayed = 0;
};

// The voice chat's client: its own thread talks to the relay, records and encodes the
// microphone in 20 ms Opus frames, and decodes, smooths (jitter buffer, concealment) and mixes
// every talker of the room into the speaker. The game calls it from its main thread and takes
// its events there (takeEvents, once a frame).
class VoiceClient {
  public:
    explicit VoiceClient(std::unique_ptr<VoiceAudioDevice> device);
    ~VoiceClient();
    VoiceClient(const VoiceClient&) = delete;
    VoiceClient& operator=(const VoiceClient&) = delete;

    // Starts the client under `identity`; false with a reason (no socket, no codec).
    bool init(const std::string& appId, const std::string& identity, std::string& error);
    // Asks for a token for the voice room of `roomName`, then joins; the answer comes as an
    // EnteredRoom event.
    void enterRoom(const VoiceEndpoint& endpoint, const std::string& roomName,
                   const std::string& voiceRoomId);
    void exitRoom();
    bool isRoomEntered() const { return entered_; }
    void enableMic(bool on);
    void enableSpeaker(bool on);
    bool micOn() const { return micWanted_; }
    bool speakerOn() const { return speakerWanted_; }
    std::vector<VoiceEvent> takeEvents();
    VoiceStats stats() const;

  private:
    struct Engine;
    std::unique_ptr<VoiceAudioDevice> device_;
    std::unique_ptr<Engine> engine_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> entered_{false};
    std::atomic<bool> micWanted_{false}, speakerWanted_{false};
};

}  // namespace hh::net::voice
