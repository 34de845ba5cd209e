#pragma once

#include <cmath>
#include <cstdint>

#include "character/net/records/CharacterRecords.h"
#include "platform/net/protocol/StreamCodec.h"

namespace hh::bots {

// One send tick of a character walking back and forth and hammering now and then, the rest
// holding still as in play: the character's state record, then its body view, both laid out by
// the game's own record tables. As the game's controller does, the commanded speed is minus,
// zero or plus the walking speed and the body moves at it, so the speed changes only where the
// character turns while the position changes every tick.
inline void writeWalkingCharacter(net::StreamWriter& w, uint64_t tick, double phase) {
    constexpr float kWalkingSpeed = 6;    // the controller's default
    constexpr double kLegSeconds = 2.5;   // one way
    constexpr double kTickSeconds = 0.1;  // the bots' default send rate
    double t = phase + static_cast<double>(tick) * kTickSeconds;
    double leg = std::fmod(t, 2 * kLegSeconds);
    bool right = leg < kLegSeconds;
    float speed = right ? kWalkingSpeed : -kWalkingSpeed;
    double along = right ? leg : 2 * kLegSeconds - leg;
    auto x = static_cast<float>(10 + kWalkingSpeed * along);
    for (const records::RecordField& f : records::kCharacterState) {
        if (f.name == "Hammer_Pressed")
            w.write(tick % 25 < 2);
        else if (f.name == "GouOBJID")
            w.write(int32_t{-1});
        else if (f.name == "RandomID")
            w.write("a1b2c3");
        else if (f.name == "Is_Actived")
            w.write(true);
        else if (f.name == "myspeedx")
            w.write(speed);
        else
            records::writeNeutral(w, f);
    }
    for (const records::RecordField& f : records::kBodyView) {
        if (!f.onByDefault) continue;
        if (f.name == "receivedPosition")
            w.writeCenti(net::Float2{x, 2.0f});
        else if (f.name == "velocitytongbu")
            w.writeCenti(net::Float2{speed, 0.0f});
        else if (f.name == "receivedScale")
            w.write(net::Float2{1.0f, 1.0f});
        else
            records::writeNeutral(w, f);
    }
}

}  // namespace hh::bots
