// The character's calls into its custom looks; without that part they do nothing.
#include "character/look/CustomLooks.h"
#include "character/model/PlayerController.h"

namespace hh {

void PlayerController::loadcustomcharacterfromsaving(const std::string& fileName) {
    if (auto* looks = gameObject().getComponent<CustomLooks>()) looks->loadBody(*this, fileName);
}

void PlayerController::loadcustomchuizifromsaving(const std::string& fileName) {
    if (auto* looks = gameObject().getComponent<CustomLooks>()) looks->loadHammer(*this, fileName);
}

}  // namespace hh
