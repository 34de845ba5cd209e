#pragma once

namespace hh {

class PlayerController;

// Steps of the hook that several of its operations share.
namespace HookSteps {

// Firing is refused while drowned, dead, shocked, or frozen with more than half the gauge left.
bool mayFire(PlayerController& pc);
// The tip leaves the character: a held character is let go (the spring stays tied until the
// tip arrives), the status becomes "flying out" and the hook line shows.
void launchTip(PlayerController& pc);
// A character hook's count on the held character drops by one.
void dropHeldCount(PlayerController& pc);

}  // namespace HookSteps
}  // namespace hh
