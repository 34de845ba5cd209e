#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Math.h"

namespace hh {

class GameObject;
class Transform;
class World;
struct ContentTree;

// Named object trees that can be created at run time: by local code, by the network layer (a
// network template's name is its template name) and by resource path. An instance keeps its
// template's name.
class Templates {
  public:
    using Builder = std::function<GameObject&(World&, Transform* parent)>;

    explicit Templates(World& world) : world_(world) {}

    void add(std::string name, Builder builder);
    // A template from content-file JSON text (one object with children); false when unreadable.
    bool addFromJson(std::string name, std::string_view jsonText, std::string* error = nullptr);
    bool has(std::string_view name) const { return entries_.count(name) != 0; }
    std::vector<std::string> names() const;

    // Null (with a log line) when the template is unknown.
    GameObject* instantiate(std::string_view name, Vec3 position = {}, float rotationZ = 0,
                            Transform* parent = nullptr);
    // As the template stands: its own local pose under `parent`.
    GameObject* instantiateKeepingPose(std::string_view name, Transform* parent = nullptr);
    // Copies an existing object tree (its components' declared fields included).
    GameObject* clone(GameObject& original, Transform* parent = nullptr);

  private:
    struct Entry {
        Builder builder;
        std::shared_ptr<const ContentTree> tree;
    };
    World& world_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace hh
