/*
 * Holds the race's arithmetic as pure functions, free of world or network state.
 */
#include "RaceRules.h"

#include <algorithm>

namespace hh::racerules {

// Integer division adds one raiser per three characters from six up: 6 to 8 give 2, 9 gives 3, and
// 15 reaches the cap of 5.
int fireRaiserCount(int k) {
    if (k <= 1) return 0;
    if (k <= 5) return 1;
    return std::min(5, (k - 6) / 3 + 2);
}

Check judge(std::span<const Found> found, int gameTime) {
    Check c;
    c.all = static_cast<int>(found.size());
    if (c.all < 2) return c;
    bool somebodyalive = false;
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        if (f.aliveUnburnt) {
            ++c.alive;
            somebodyalive = true;
            // The running count can equal the total only at the last character, so one burning
            // character blocks an early win.
            if (gameTime == 0 || (gameTime >= 1 && c.alive == c.all)) {
                c.outcome = Outcome::Escapers;
                return c;
            }
        } else if (i + 1 == found.size() && f.burningOrDead && gameTime >= 1 && !somebodyalive) {
            c.outcome = Outcome::FireRaisers;
            return c;
        }
    }
    return c;
}

}  // namespace hh::racerules
