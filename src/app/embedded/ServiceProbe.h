#pragma once

#include <cstdint>

namespace hh {

// Asks a loopback port whether this game's own kind of service answers there, which is how a
// second game on the machine finds what the first one started. Each question gives up within
// about a second, and at once when nothing listens.
bool accountsServiceAnswers(uint16_t port);
bool updateFilesAnswer(uint16_t port);
bool roomServiceAnswers(uint16_t port);

}  // namespace hh
