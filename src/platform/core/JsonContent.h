#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh {

class Component;
class GameObject;
class Transform;
class World;

// Parsed content-file JSON (a scene or a template), shared between instantiations.
struct ContentTree {
    nlohmann::json root;
};

// Builds an object tree from an object node: name, tag, layer, active, position, rotation,
// scale, template (a template instantiated as this node, the rest overriding it), components
// (type + declared fields) and children. Object references are paths; without a leading '/'
// they start at `pathBase` (the template root) or, when it is null, at the scene roots.
GameObject* buildObject(World& world, const nlohmann::json& node, Transform* parent,
                        std::string* error = nullptr);
// Builds every object of a scene node ({"objects": [...]}) at the root of the World.
bool buildScene(World& world, const nlohmann::json& sceneNode, std::string* error = nullptr);

// Applies the declared fields that `values` names to one component (object references are paths
// from the component's object, or from the scene roots with a leading '/'); returns the names
// it could not apply (unknown, or of the wrong type).
std::vector<std::string> applyFields(Component& component, const nlohmann::json& values);
// The declared fields of one component.
nlohmann::json dumpFields(Component& component);

// The declared state of an object tree in the same format (used by clone and by tools).
nlohmann::json dumpObject(const GameObject& object);

}  // namespace hh
