/*
 * Keeps a duplicate-free list of the characters in a zone, fed by trigger events and swept by
 * dropAbsent(). enter() and leave() report only real changes, so a caller can move its own count
 * by one for each. Characters that vanish without a trigger event are caught by the sweep, which
 * returns how many steps the caller has to make up.
 */
#include "GateCount.h"

#include <algorithm>

#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hh {

namespace {
bool absent(const Ref<PlayerController>& pc) {
    return !pc || pc->death || !pc->gameObject().activeInHierarchy();
}
}  // namespace

bool GateCount::contains(const PlayerController* pc) const {
    return std::any_of(inside_.begin(), inside_.end(),
                       [pc](const Ref<PlayerController>& r) { return r.get() == pc; });
}

PlayerController* GateCount::enter(const Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return nullptr;
    PlayerController* pc = charactercontact::characterOf(other);
    if (!pc || pc->death || contains(pc)) return nullptr;
    inside_.emplace_back(pc);
    return pc;
}

bool GateCount::leave(const Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return false;
    PlayerController* pc = charactercontact::characterOf(other);
    auto it = std::find_if(inside_.begin(), inside_.end(),
                           [pc](const Ref<PlayerController>& r) { return r.get() == pc; });
    // The null test comes first in meaning: a null pc would match an entry whose Ref has gone
    // empty.
    if (!pc || it == inside_.end()) return false;
    inside_.erase(it);
    return true;
}

int GateCount::dropAbsent() {
    auto end = std::remove_if(inside_.begin(), inside_.end(), absent);
    // Taken before erase(), which invalidates `end`.
    int dropped = static_cast<int>(inside_.end() - end);
    inside_.erase(end, inside_.end());
    return dropped;
}

}  // namespace hh
