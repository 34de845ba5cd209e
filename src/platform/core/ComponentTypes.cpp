/*
 * Looks up component factories by type name and runs the match on an object; an unknown name gives
 * null.
 */
#include "ComponentTypes.h"

#include "GameObject.h"

namespace hh {

Component* ComponentTypes::create(std::string_view name, GameObject& object) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return &it->second(object);
}

std::vector<std::string> ComponentTypes::names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
}

}  // namespace hh
