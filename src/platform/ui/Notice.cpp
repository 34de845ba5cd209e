/*
 * Deactivates the panel's object through a named timer started on enabling.
 */
#include "Notice.h"

#include "platform/core/GameObject.h"

namespace hh {

void Notice::onEnable() {
    // Dropping a pending timer gives a panel shown again its full delay.
    cancelInvoke("hide");
    invoke("hide", delay_, [this] { gameObject().setActive(false); });
}

}  // namespace hh
