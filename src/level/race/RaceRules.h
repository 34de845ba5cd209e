#pragma once

#include <span>

namespace hh::racerules {

// How many of the k characters in the region are drawn to raise the fire.
int fireRaiserCount(int k);

// One character found in the region's box, as the host sees it.
struct Found {
    bool aliveUnburnt = false;  // not burning and status Alive
    bool burningOrDead = false;
};

enum class Outcome { None, Escapers, FireRaisers };

struct Check {
    int alive = 0;  // alive and unburnt ones counted before the check ended
    int all = 0;    // characters found
    Outcome outcome = Outcome::None;
};

// One winner check over the characters in the order found, with `gameTime` seconds left.
// Fewer than two found decides nothing. An alive and unburnt character wins it for the
// escapers when time is up or when all found are alive and unburnt; otherwise the last one
// found, burning or dead, wins it for the fire-raisers while time is left and nobody is alive
// and unburnt.
Check judge(std::span<const Found> found, int gameTime);

}  // namespace hh::racerules
