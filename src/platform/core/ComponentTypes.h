#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "GameObject.h"

namespace hh {

class Component;
class GameObject;

// The component classes that content files may name, per World. Each subsystem registers its
// classes once with add<T>().
class ComponentTypes {
  public:
    using Factory = std::function<Component&(GameObject&)>;

    template <class T>
    void add() {
        factories_[std::string(T::kTypeName)] = [](GameObject& o) -> Component& {
            return o.addComponent<T>();
        };
    }
    void add(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }
    Component* create(std::string_view name, GameObject& object) const;
    bool has(std::string_view name) const { return factories_.count(std::string(name)) != 0; }
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace hh
