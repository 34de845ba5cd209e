#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/protocol/StreamCodec.h"

namespace hh::bots {

// One send tick of a character walking back and forth and hammering now and then, the rest
// holding still as in play: the 27-value record, then the body view (position and velocity),
// written the way the game's two streamed components write them. `exactSpeed` writes the
// walking speed as a full float instead of in hundredths.
inline void writeWalkingCharacter(net::StreamWriter& w, uint64_t tick, double phase,
                                  bool exactSpeed = false) {
    double t = phase + static_cast<double>(tick) * 0.1;
    bool hammer = tick % 25 < 2;
    w.write(hammer), w.write(false), w.write(net::Float3{0, 0, 0}), w.write("");
    w.write(""), w.write(""), w.write(int32_t{0}), w.write(int32_t{-1});
    w.write(std::optional<std::string>{}), w.write(net::Float2{0, 0}), w.write(false);
    w.write(false), w.write(false), w.write(false), w.write("a1b2c3"), w.write("");
    w.write(true), w.write(int32_t{0});
    if (exactSpeed)
        w.write(static_cast<float>(3 * std::cos(t)));
    else
        w.writeCenti(static_cast<float>(3 * std::cos(t)));
    w.write(false), w.write(false), w.write(false), w.write(false), w.write(0.0f);
    w.write(0.0f), w.write(false), w.write(false);
    w.writeCenti(net::Float2{static_cast<float>(10 + 5 * std::sin(t)), 2.0f});
    w.writeCenti(net::Float2{static_cast<float>(3 * std::cos(t)), 0.0f});
}

}  // namespace hh::bots
