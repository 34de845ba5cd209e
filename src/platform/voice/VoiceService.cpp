/*
 * Replaces the voice client on request, destroying the old one first.
 */
#include "VoiceService.h"

namespace hh {

net::voice::VoiceClient& VoiceService::open() {
    client_.reset();
    client_ = std::make_unique<net::voice::VoiceClient>(factory_ ? factory_() : nullptr);
    return *client_;
}

}  // namespace hh
