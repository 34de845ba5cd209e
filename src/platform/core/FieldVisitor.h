#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Math.h"
#include "Ref.h"

namespace hh {

class GameObject;

// One declaration of a component's fields serves loading from content and dumping state:
// a component lists its fields with `v.field("name", member)` in visitFields, and each visitor
// either reads into or writes out of them.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void field(std::string_view name, bool& v) = 0;
    virtual void field(std::string_view name, int32_t& v) = 0;
    virtual void field(std::string_view name, int64_t& v) = 0;
    virtual void field(std::string_view name, float& v) = 0;
    virtual void field(std::string_view name, double& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    virtual void field(std::string_view name, Vec2& v) = 0;
    virtual void field(std::string_view name, Vec3& v) = 0;
    virtual void field(std::string_view name, Color& v) = 0;
    virtual void field(std::string_view name, std::vector<int32_t>& v) = 0;
    virtual void field(std::string_view name, std::vector<float>& v) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void field(std::string_view name, std::vector<Vec2>& v) = 0;

    // References to objects travel as paths; `assign` receives the resolved object (or null).
    virtual void objectField(std::string_view name, GameObject* current,
                             std::function<void(GameObject*)> assign) = 0;
    virtual void objectListField(std::string_view name, std::vector<GameObject*> current,
                                 std::function<void(std::vector<GameObject*>)> assign) = 0;

    template <class E>
    requires std::is_enum_v<E>
    void field(std::string_view name, E& e) {
        auto raw = static_cast<int32_t>(e);
        field(name, raw);
        e = static_cast<E>(raw);
    }

    // A reference to a component is stored as the path of its object.
    template <class T>
    void field(std::string_view name, Ref<T>& ref);
    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& refs);
};

}  // namespace hh
