/*
 * Creates object trees from named entries, each a builder function or a parsed JSON tree, and
 * copies live objects. instantiate wraps instantiateKeepingPose and then places the result in the
 * world; clone bypasses the entries, dumping the object to content data and building from that
 * dump.
 */
#include "Templates.h"

#include "JsonContent.h"
#include "JsonRead.h"
#include "World.h"

namespace hh {

void Templates::add(std::string name, Builder builder) {
    entries_[std::move(name)] = Entry{std::move(builder), nullptr};
}

bool Templates::addFromJson(std::string name, std::string_view jsonText, std::string* error) {
    auto tree = std::make_shared<ContentTree>();
    tree->root = parseJsonText(jsonText);
    // Bad text returns before the store below, so an existing template of this name survives.
    if (!tree->root.is_object()) {
        if (error) *error = "template " + name + " is not a JSON object";
        return false;
    }
    entries_[std::move(name)] = Entry{{}, std::move(tree)};
    return true;
}

std::vector<std::string> Templates::names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : entries_) out.push_back(n);
    return out;
}

GameObject* Templates::instantiateKeepingPose(std::string_view name, Transform* parent) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        world_.log().warning("找不到模板: " + std::string(name));
        return nullptr;
    }
    World::Construction construction(world_);
    GameObject* o = nullptr;
    if (it->second.builder) {
        o = &it->second.builder(world_, parent);
    } else {
        std::string error;
        o = buildObject(world_, it->second.tree->root, parent, &error);
        if (!o) world_.log().warning("template " + std::string(name) + ": " + error);
    }
    if (o) {
        // Overrides any name the builder or tree gave the new object.
        o->setName(std::string(name));
        o->setTemplateName(std::string(name));
    }
    return o;
}

GameObject* Templates::instantiate(std::string_view name, Vec3 position, float rotationZ,
                                   Transform* parent) {
    // Spans the build and the pose calls below: the Construction inside instantiateKeepingPose
    // ends first, this one only after position and angle are set.
    World::Construction construction(world_);
    GameObject* o = instantiateKeepingPose(name, parent);
    if (!o) return nullptr;
    // A world position, so the default argument means the world origin even under a moved parent.
    o->transform().setPosition(position);
    o->transform().setEulerZ(rotationZ);
    return o;
}

GameObject* Templates::clone(GameObject& original, Transform* parent) {
    auto dumped = dumpObject(original);
    std::string error;
    GameObject* copy = buildObject(world_, dumped, parent, &error);
    if (!copy) {
        world_.log().warning("clone of " + original.name() + " failed: " + error);
        return nullptr;
    }
    copy->setTemplateName(original.templateName());
    return copy;
}

}  // namespace hh
