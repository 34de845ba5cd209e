#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace hh::net::voice {

// 20 ms frames of 48 kHz mono speech.
class OpusFrameEncoder {
  public:
    explicit OpusFrameEncoder(int bitrate = 24000);
    ~OpusFrameEncoder();
    OpusFrameEncoder(const OpusFrameEncoder&) = delete;
    OpusFrameEncoder& operator=(const OpusFrameEncoder&) = delete;
    bool ok() const { return encoder_ != nullptr; }
    // One frame of kFrameSamples samples; empty on failure.
    std::string encode(const int16_t* frame);

  private:
    OpusEncoder* encoder_ = nullptr;
};

class OpusFrameDecoder {
  public:
    OpusFrameDecoder();
    ~OpusFrameDecoder();
    OpusFrameDecoder(const OpusFrameDecoder&) = delete;
    OpusFrameDecoder& operator=(const OpusFrameDecoder&) = delete;
    bool ok() const { return decoder_ != nullptr; }
    // Decodes one packet into kFrameSamples samples; false (silence written) when it is broken.
    bool decode(const std::string& packet, int16_t* out);
    // Fills in a lost frame from what came before (packet loss concealment).
    void conceal(int16_t* out);

  private:
    OpusDecoder* decoder_ = nullptr;
};

}  // namespace hh::net::voice
