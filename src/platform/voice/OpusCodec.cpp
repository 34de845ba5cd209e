/*
 * Wraps one Opus encoder or decoder state per object. If creating it fails, the pointer stays
 * null: encode then returns an empty string, and decode and conceal write silence. Both states
 * carry history from frame to frame, so each stream needs its own object and its frames in order.
 */
#include "OpusCodec.h"

#include <opus.h>

#include <algorithm>

#include "VoiceProtocol.h"

namespace hh::net::voice {

OpusFrameEncoder::OpusFrameEncoder(int bitrate) {
    int error = 0;
    encoder_ = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        encoder_ = nullptr;
        return;
    }
    opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(bitrate));
    // The relay and the network may lose packets: let the decoder rebuild some of them.
    opus_encoder_ctl(encoder_, OPUS_SET_INBAND_FEC(1));
    // Opus adds recovery data only when it expects loss, so the setting above needs a percentage
    // other than zero.
    opus_encoder_ctl(encoder_, OPUS_SET_PACKET_LOSS_PERC(10));
}

OpusFrameEncoder::~OpusFrameEncoder() {
    if (encoder_) opus_encoder_destroy(encoder_);
}

std::string OpusFrameEncoder::encode(const int16_t* frame) {
    if (!encoder_) return {};
    unsigned char out[1000];
    opus_int32 n = opus_encode(encoder_, frame, kFrameSamples, out, sizeof out);
    // A negative count is an Opus error code.
    if (n <= 0) return {};
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

OpusFrameDecoder::OpusFrameDecoder() {
    int error = 0;
    decoder_ = opus_decoder_create(kSampleRate, 1, &error);
    if (error != OPUS_OK) decoder_ = nullptr;
}

OpusFrameDecoder::~OpusFrameDecoder() {
    if (decoder_) opus_decoder_destroy(decoder_);
}

bool OpusFrameDecoder::decode(const std::string& packet, int16_t* out) {
    int n = decoder_ ? opus_decode(decoder_, reinterpret_cast<const unsigned char*>(packet.data()),
                                   static_cast<opus_int32>(packet.size()), out, kFrameSamples, 0)
                     : -1;
    // A packet of another length counts as broken too. The whole frame is then overwritten, so a
    // caller may mix it without looking at the result.
    if (n == kFrameSamples) return true;
    std::fill(out, out + kFrameSamples, int16_t{0});
    return false;
}

void OpusFrameDecoder::conceal(int16_t* out) {
    // A null packet asks Opus to conceal the gap.
    if (!decoder_ || opus_decode(decoder_, nullptr, 0, out, kFrameSamples, 0) != kFrameSamples)
        std::fill(out, out + kFrameSamples, int16_t{0});
}

}  // namespace hh::net::voice
