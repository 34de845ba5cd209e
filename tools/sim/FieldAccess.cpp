#include "FieldAccess.h"

#include <set>

#include "platform/core/ContentDump.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::sim {
namespace {

using nlohmann::json;

// Writes only the fields named in a JSON object, checking each value's type.
class JsonFieldSetter final : public FieldVisitor {
  public:
    explicit JsonFieldSetter(const json& values) : values_(values) {}

    std::set<std::string> applied;

    void field(std::string_view n, bool& v) override { set(n, v, &json::is_boolean); }
    void field(std::string_view n, int32_t& v) override { set(n, v, &json::is_number_integer); }
    void field(std::string_view n, int64_t& v) override { set(n, v, &json::is_number_integer); }
    void field(std::string_view n, float& v) override { set(n, v, &json::is_number); }
    void field(std::string_view n, double& v) override { set(n, v, &json::is_number); }
    void field(std::string_view n, std::string& v) override { set(n, v, &json::is_string); }
    void field(std::string_view n, Vec2& v) override {
        if (const json* j = find(n); j && isNumbers(*j, 2)) {
            v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
            applied.insert(std::string(n));
        }
    }
    void field(std::string_view n, Vec3& v) override {
        if (const json* j = find(n); j && (isNumbers(*j, 2) || isNumbers(*j, 3))) {
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(),
                 j->size() == 3 ? (*j)[2].get<float>() : 0};
            applied.insert(std::string(n));
        }
    }
    void field(std::string_view n, Color& v) override {
        if (const json* j = find(n); j && isNumbers(*j, 4)) {
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                 (*j)[3].get<float>()};
            applied.insert(std::string(n));
        }
    }
    void field(std::string_view n, std::vector<int32_t>& v) override { list(n, v); }
    void field(std::string_view n, std::vector<float>& v) override { list(n, v); }
    void field(std::string_view n, std::vector<std::string>& v) override { list(n, v); }
    void field(std::string_view, std::vector<Vec2>&) override {}
    void objectField(std::string_view, GameObject*, std::function<void(GameObject*)>) override {}
    void objectListField(std::string_view, std::vector<GameObject*>,
                         std::function<void(std::vector<GameObject*>)>) override {}

  private:
    const json* find(std::string_view n) const {
        auto it = values_.find(n);
        return it == values_.end() ? nullptr : &*it;
    }
    static bool isNumbers(const json& j, size_t n) {
        if (!j.is_array() || j.size() != n) return false;
        for (auto& e : j)
            if (!e.is_number()) return false;
        return true;
    }
    template <class T>
    void set(std::string_view n, T& v, bool (json::*check)() const noexcept) {
        if (const json* j = find(n); j && ((*j).*check)()) {
            v = j->get<T>();
            applied.insert(std::string(n));
        }
    }
    template <class T>
    void list(std::string_view n, std::vector<T>& v) {
        const json* j = find(n);
        if (!j || !j->is_array()) return;
        std::vector<T> out;
        for (auto& e : *j) {
            if constexpr (std::is_same_v<T, std::string>) {
                if (!e.is_string()) return;
            } else if (!e.is_number()) {
                return;
            }
            out.push_back(e.get<T>());
        }
        v = std::move(out);
        applied.insert(std::string(n));
    }

    const json& values_;
};

}  // namespace

std::vector<std::string> setFields(Component& component, const json& values) {
    std::vector<std::string> unknown;
    if (!values.is_object()) return unknown;
    JsonFieldSetter setter(values);
    component.visitFields(setter);
    for (auto& [name, value] : values.items())
        if (!setter.applied.count(name)) unknown.push_back(name);
    return unknown;
}

json readFields(GameObject& object, const std::vector<std::string>& names) {
    json out = json::object();
    std::vector<json> declared;
    for (auto& c : object.components()) {
        json j = json::parse(dumpComponentText(*c), nullptr, false);
        declared.push_back(j.is_object() ? std::move(j) : json::object());
    }
    auto* rb = object.getComponent<Rigidbody2D>();
    for (const std::string& name : names) {
        if (name == "position") {
            Vec3 p = object.transform().position();
            out[name] = json::array({p.x, p.y});
        } else if (name == "velocity") {
            Vec2 v = rb ? rb->velocity() : Vec2{};
            out[name] = rb ? json::array({v.x, v.y}) : json(nullptr);
        } else if (name == "layer") {
            out[name] = object.layer();
        } else if (name == "active") {
            out[name] = object.activeSelf();
        } else {
            json value = nullptr;
            for (auto& d : declared)
                if (name != "type" && d.contains(name)) {
                    value = d[name];
                    break;
                }
            out[name] = value;
        }
    }
    return out;
}

}  // namespace hh::sim
