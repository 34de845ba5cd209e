#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh {
class Component;
class GameObject;
}  // namespace hh

namespace hh::sim {

// Sets the declared fields of a component that `values` names (plain values only: numbers,
// texts, booleans, vectors and lists). Returns the names it did not know or could not set.
std::vector<std::string> setFields(Component& component, const nlohmann::json& values);

// Reads named values of an object: `position`, `velocity`, `layer`, `active`, or any field
// declared by one of its components (the first component that declares it). Unknown names
// read as null.
nlohmann::json readFields(GameObject& object, const std::vector<std::string>& names);

}  // namespace hh::sim
