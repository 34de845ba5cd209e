/*
 * Moves values between JSON and game objects by field name. Writing is left to applyFields;
 * reading answers a few fixed names from the object, its transform and its body, and searches
 * dumps of its components for the rest.
 */
#include "FieldAccess.h"

#include "platform/core/GameObject.h"
#include "platform/core/JsonContent.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::sim {

using nlohmann::json;

std::vector<std::string> setFields(Component& component, const json& values) {
    return applyFields(component, values);
}

json readFields(GameObject& object, const std::vector<std::string>& names) {
    json out = json::object();
    std::vector<json> declared;
    // Each component is dumped once, however many names are asked for, and the dumps keep
    // component order, which decides who wins when two declare the same field.
    for (auto& c : object.components()) declared.push_back(dumpFields(*c));
    auto* rb = object.getComponent<Rigidbody2D>();
    for (const std::string& name : names) {
        // The fixed names come first, so a component field called "position" or "active" cannot be
        // read through here.
        if (name == "position") {
            Vec3 p = object.transform().position();
            out[name] = json::array({p.x, p.y});
        } else if (name == "velocity") {
            Vec2 v = rb ? rb->velocity() : Vec2{};
            // Without a Rigidbody2D the result is null and not [0, 0], which keeps "has no body"
            // apart from "stands still".
            out[name] = rb ? json::array({v.x, v.y}) : json(nullptr);
        } else if (name == "scale") {
            Vec3 s = object.transform().localScale();
            out[name] = json::array({s.x, s.y});
        } else if (name == "layer") {
            out[name] = object.layer();
        } else if (name == "active") {
            out[name] = object.activeSelf();
        } else {
            json value = nullptr;
            for (auto& d : declared)
                if (d.contains(name)) {
                    value = d[name];
                    break;
                }
            out[name] = value;
        }
    }
    return out;
}

}  // namespace hh::sim
