/*
 * Builds objects, scenes and component fields from JSON and dumps them back to it. buildNode()
 * creates a tree top down; plain values are written at once through JsonFieldReader, while
 * references wait in PendingRefs as paths until the tree or scene is complete. JsonFieldWriter
 * goes through the same visitFields() calls in the other direction. References are written
 * relative to the dumped object and resolved relative to the built one, so the base object must
 * match on both sides.
 */
#include "JsonContent.h"

#include <algorithm>
#include <optional>
#include <set>

#include "ContentDump.h"
#include "World.h"

namespace hh {
namespace {

using nlohmann::json;

// Accepts [x, y], [x, y, z] or an object with x and y, and fills a missing z with 0. [1, 2] and
// {"x": 1, "y": 2} both give (1, 2, 0); {"x": 1} is refused.
std::optional<Vec3> readVec(const json& j) {
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        for (auto& e : j)
            if (!e.is_number()) return std::nullopt;
        return Vec3{j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0};
    }
    if (j.is_object()) {
        // A missing key counts as 0, but a key of the wrong type gives nothing, which makes the
        // whole vector fail below.
        auto num = [&](const char* k) -> std::optional<float> {
            auto it = j.find(k);
            if (it == j.end()) return 0.0f;
            if (!it->is_number()) return std::nullopt;
            return it->get<float>();
        };
        auto x = num("x"), y = num("y"), z = num("z");
        if (j.contains("x") && j.contains("y") && x && y && z) return Vec3{*x, *y, *z};
    }
    return std::nullopt;
}

// A value of the wrong type is treated like a missing one and gives the fallback.
std::string stringOr(const json& node, const char* key, const std::string& fallback) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Color> parseHexColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    uint32_t rgba = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        // Each digit shifts in four bits, so eight digits exactly fill the 32 bits.
        rgba = rgba << 4 | static_cast<uint32_t>(d);
    }
    // Six digits carry no alpha, so an opaque one is appended: "#FF8000" becomes 0xFF8000FF, that
    // is 255, 128, 0, 255.
    if (s.size() == 7) rgba = rgba << 8 | 0xff;
    return Color::fromBytes((rgba >> 24) & 255, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255);
}

// References found while reading, resolved once the whole tree or scene exists.
struct PendingRefs {
    struct One {
        std::string path;
        std::function<void(GameObject*)> assign;
    };
    struct Many {
        std::vector<std::string> paths;
        std::function<void(std::vector<GameObject*>)> assign;
    };
    std::vector<One> ones;
    std::vector<Many> manies;

    // A leading "/" searches the world even when there is a base. Otherwise a base makes the path
    // relative: "." is the base itself, and "./Arm" is looked up below it as "Arm". Without a
    // base, the world is searched for the path as it stands. An empty path means null.
    static GameObject* resolve(World& world, GameObject* base, const std::string& path) {
        if (path.empty()) return nullptr;
        if (path[0] == '/') return world.find(std::string_view(path).substr(1));
        if (base) {
            if (path == ".") return base;
            std::string_view rest = path;
            if (rest.rfind("./", 0) == 0) rest.remove_prefix(2);
            Transform* t = base->transform().find(rest);
            return t ? &t->gameObject() : nullptr;
        }
        return world.find(path);
    }
    // One base serves all queued paths, so a reference found deep in a tree is still relative to
    // the tree's root, not to the object that holds it.
    void resolveAll(World& world, GameObject* base) {
        for (auto& o : ones) {
            GameObject* target = resolve(world, base, o.path);
            if (!target) world.log().warning("content: unresolved reference " + o.path);
            // Called even for an unresolved path, so the reference becomes null and does not keep
            // an earlier target.
            o.assign(target);
        }
        for (auto& m : manies) {
            std::vector<GameObject*> targets;
            // Unresolved entries stay in the list as null, which keeps the other entries at their
            // positions.
            for (auto& p : m.paths) targets.push_back(resolve(world, base, p));
            m.assign(std::move(targets));
        }
    }
};

// Reads a component's declared fields from one JSON object. A field that is absent keeps its
// present value, and so does a scalar of the wrong type, with a warning. References are only
// queued in refs_, so the caller must run resolveAll() afterwards.
class JsonFieldReader final : public FieldVisitor {
  public:
    JsonFieldReader(const json& node, PendingRefs& refs, Log& log, std::string_view owner)
        : node_(node), refs_(refs), log_(log), owner_(owner) {}

    void field(std::string_view name, bool& v) override {
        // Casting the assignment to void gives both arms of the conditional the same type, as
        // bad() returns nothing.
        if (auto* j = get(name)) j->is_boolean() ? void(v = j->get<bool>()) : bad(name);
    }
    void field(std::string_view name, int32_t& v) override {
        // Requires an integer literal in the JSON: 3 is accepted and 3.0 is refused. The float and
        // double readers accept both.
        if (auto* j = get(name)) j->is_number_integer() ? void(v = j->get<int32_t>()) : bad(name);
    }
    void field(std::string_view name, int64_t& v) override {
        if (auto* j = get(name)) j->is_number_integer() ? void(v = j->get<int64_t>()) : bad(name);
    }
    void field(std::string_view name, float& v) override {
        if (auto* j = get(name)) j->is_number() ? void(v = j->get<float>()) : bad(name);
    }
    void field(std::string_view name, double& v) override {
        if (auto* j = get(name)) j->is_number() ? void(v = j->get<double>()) : bad(name);
    }
    void field(std::string_view name, std::string& v) override {
        if (auto* j = get(name)) j->is_string() ? void(v = j->get<std::string>()) : bad(name);
    }
    void field(std::string_view name, Vec2& v) override {
        if (auto* j = get(name)) {
            if (auto p = readVec(*j))
                v = p->xy();
            else
                bad(name);
        }
    }
    void field(std::string_view name, Vec3& v) override {
        if (auto* j = get(name)) {
            if (auto p = readVec(*j))
                v = *p;
            else
                bad(name);
        }
    }
    void field(std::string_view name, Color& v) override {
        auto* j = get(name);
        if (!j) return;
        // Three or four numbers are taken as they are, with alpha 1 when only three are given. A
        // string must be a hex colour; anything else is refused.
        bool numericArray =
            j->is_array() && (j->size() == 3 || j->size() == 4) &&
            std::all_of(j->begin(), j->end(), [](auto& e) { return e.is_number(); });
        if (numericArray) {
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                 j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
        } else if (auto hex =
                       j->is_string() ? parseHexColor(j->get<std::string>()) : std::nullopt) {
            v = *hex;
        } else {
            bad(name);
        }
    }
    void field(std::string_view name, std::vector<int32_t>& v) override { list(name, v); }
    void field(std::string_view name, std::vector<float>& v) override { list(name, v); }
    void field(std::string_view name, std::vector<std::string>& v) override { list(name, v); }
    void field(std::string_view name, std::vector<Vec2>& v) override {
        auto* j = get(name);
        if (!j) return;
        if (!j->is_array()) return bad(name);
        v.clear();
        // Entries that are not vectors are skipped, so the result may be shorter than the array.
        // The other list fields refuse the whole array instead.
        for (auto& e : *j)
            if (auto p = readVec(e)) v.push_back(p->xy());
    }
    void objectField(std::string_view name, GameObject*,
                     std::function<void(GameObject*)> assign) override {
        auto* j = get(name);
        if (!j) return;
        // An explicit null clears the reference at once; a missing key leaves it as it is.
        if (j->is_null()) return assign(nullptr);
        if (!j->is_string()) return bad(name);
        // Queued because the target may come later in the content. The callback writes into the
        // component, which must therefore live until resolveAll().
        refs_.ones.push_back({j->get<std::string>(), std::move(assign)});
    }
    void objectListField(std::string_view name, std::vector<GameObject*>,
                         std::function<void(std::vector<GameObject*>)> assign) override {
        auto* j = get(name);
        if (!j) return;
        if (!j->is_array()) return bad(name);
        PendingRefs::Many m{{}, std::move(assign)};
        // Non-string entries, such as the nulls that JsonFieldWriter writes, become empty paths.
        // These resolve to null, so list positions are kept.
        for (auto& e : *j) m.paths.push_back(e.is_string() ? e.get<std::string>() : "");
        refs_.manies.push_back(std::move(m));
    }

    // Names found in the node and not refused for their type.
    std::set<std::string, std::less<>> applied;

  private:
    // Marks the name as applied before its type is known; bad() takes the mark back. Each reader
    // must therefore call bad() when it refuses a value, or applyFields() would report it as
    // accepted.
    const json* get(std::string_view name) {
        auto it = node_.find(name);
        if (it == node_.end()) return nullptr;
        applied.emplace(name);
        return &*it;
    }
    void bad(std::string_view name) {
        if (auto it = applied.find(name); it != applied.end()) applied.erase(it);
        log_.warning("content: field " + std::string(owner_) + "." + std::string(name) +
                     " has the wrong type; default kept");
    }
    template <class T>
    void list(std::string_view name, std::vector<T>& v) {
        auto* j = get(name);
        if (!j) return;
        if (!j->is_array()) return bad(name);
        std::vector<T> out;
        for (auto& e : *j) {
            if constexpr (std::is_same_v<T, std::string>) {
                if (!e.is_string()) return bad(name);
            } else if (!e.is_number()) {
                return bad(name);
            }
            out.push_back(e.get<T>());
        }
        v = std::move(out);
    }

    // The node, the queue and the owner name are borrowed, so they must outlive the reader.
    const json& node_;
    PendingRefs& refs_;
    Log& log_;
    std::string_view owner_;
};

// Writes the visited fields into a JSON object under their declared names. The visitor interface
// passes fields by mutable reference, but this class only reads them. Reference callbacks are
// ignored, as nothing is assigned while dumping.
class JsonFieldWriter final : public FieldVisitor {
  public:
    JsonFieldWriter(json& out, const GameObject* base) : out_(out), base_(base) {}

    void field(std::string_view name, bool& v) override { put(name, v); }
    void field(std::string_view name, int32_t& v) override { put(name, v); }
    void field(std::string_view name, int64_t& v) override { put(name, v); }
    void field(std::string_view name, float& v) override { put(name, v); }
    void field(std::string_view name, double& v) override { put(name, v); }
    void field(std::string_view name, std::string& v) override { put(name, v); }
    void field(std::string_view name, Vec2& v) override { put(name, json::array({v.x, v.y})); }
    void field(std::string_view name, Vec3& v) override { put(name, json::array({v.x, v.y, v.z})); }
    void field(std::string_view name, Color& v) override {
        put(name, json::array({v.r, v.g, v.b, v.a}));
    }
    void field(std::string_view name, std::vector<int32_t>& v) override { put(name, v); }
    void field(std::string_view name, std::vector<float>& v) override { put(name, v); }
    void field(std::string_view name, std::vector<std::string>& v) override { put(name, v); }
    void field(std::string_view name, std::vector<Vec2>& v) override {
        json a = json::array();
        for (auto& p : v) a.push_back(json::array({p.x, p.y}));
        put(name, a);
    }
    void objectField(std::string_view name, GameObject* current,
                     std::function<void(GameObject*)>) override {
        put(name, current ? json(pathOf(*current)) : json(nullptr));
    }
    void objectListField(std::string_view name, std::vector<GameObject*> current,
                         std::function<void(std::vector<GameObject*>)>) override {
        json a = json::array();
        // Null entries are written as null, so the list reads back with the same length.
        for (GameObject* o : current) a.push_back(o ? json(pathOf(*o)) : json(nullptr));
        put(name, a);
    }

  private:
    template <class V>
    void put(std::string_view name, const V& v) {
        out_[std::string(name)] = v;
    }
    // Gives the form that PendingRefs::resolve() reads. With base Robot, its child Arm and
    // grandchild Hand, Hand becomes "Arm/Hand" and Robot itself ".". An object outside the base
    // gets a leading "/" and its path in the world.
    std::string pathOf(const GameObject& o) const {
        if (base_ && o.transform().isChildOf(base_->transform())) {
            if (&o == base_) return ".";
            std::string p = o.name();
            // Climbs from the parent and puts each name in front, stopping below the base, whose
            // own name is not part of the path.
            for (const Transform* t = o.transform().parent(); t && t != &base_->transform();
                 t = t->parent())
                p = t->gameObject().name() + "/" + p;
            return p;
        }
        return "/" + o.transform().path();
    }

    json& out_;
    const GameObject* base_;
};

// Keys that are missing or of the wrong type change nothing, so an object made from a template
// keeps the template's values for them.
void applyObjectHeader(GameObject& o, const json& node) {
    if (auto it = node.find("name"); it != node.end() && it->is_string())
        o.setName(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string())
        o.setTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end() && it->is_number_integer())
        o.setLayer(it->get<int>());
    Transform& t = o.transform();
    if (auto it = node.find("position"); it != node.end())
        if (auto p = readVec(*it)) t.setLocalPosition(*p);
    if (auto it = node.find("rotation"); it != node.end() && it->is_number())
        t.setLocalEulerZ(it->get<float>());
    if (auto it = node.find("scale"); it != node.end()) {
        // readVec() fills a missing z with 0, which would flatten the object, so a two-number
        // scale gets z 1: [2, 3] becomes (2, 3, 1).
        if (auto s = readVec(*it))
            t.setLocalScale({s->x, s->y, it->is_array() && it->size() == 3 ? s->z : 1.0f});
    }
}

// Builds one node and then its children, adding their references to the shared queue. Returns null
// at the first node that is not an object or names an unknown template, and that failure ends the
// whole build. `error` may be null.
GameObject* buildNode(World& world, const json& node, Transform* parent, PendingRefs& refs,
                      std::string* error) {
    if (!node.is_object()) {
        if (error) *error = "an object node is not a JSON object";
        return nullptr;
    }
    GameObject* o = nullptr;
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
        o = world.templates().instantiateKeepingPose(it->get<std::string>(), parent);
        if (!o) {
            if (error) *error = "unknown template " + it->get<std::string>();
            return nullptr;
        }
    } else {
        o = &world.createObject(stringOr(node, "name", "GameObject"), parent);
    }
    // Runs after either way of creating the object, so the node's own keys override what a
    // template set.
    applyObjectHeader(*o, node);

    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (auto& cnode : *it) {
            if (!cnode.is_object()) continue;
            std::string type = stringOr(cnode, "type", "");
            // On a template node, fields override the template's own component of that type.
            Component* c = node.contains("template") ? o->componentByTypeName(type) : nullptr;
            // Reached for plain nodes and for types the template does not have; the component is
            // then added to the object.
            if (!c) c = world.componentTypes().create(type, *o);
            if (!c) {
                // An unknown component type costs only that component: it is logged and the rest
                // of the node is still built. An unknown template fails the build.
                world.log().warning("content: unknown component type " + type);
                continue;
            }
            if (auto e = cnode.find("enabled"); e != cnode.end() && e->is_boolean())
                c->setEnabled(e->get<bool>());
            JsonFieldReader reader(cnode, refs, world.log(), type);
            c->visitFields(reader);
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (auto& child : *it)
            if (!buildNode(world, child, &o->transform(), refs, error)) return nullptr;
    }
    // Activity last, so the whole subtree exists before anything wakes.
    if (auto it = node.find("active"); it != node.end() && it->is_boolean())
        o->setActive(it->get<bool>());
    return o;
}

}  // namespace

// The Construction scope covers both building and resolving, and attach() does not activate
// components while the world is constructing. Resolving after the scope ended would let components
// wake with their references still unset. After a failed build the queued references are dropped.
GameObject* buildObject(World& world, const json& node, Transform* parent, std::string* error) {
    World::Construction construction(world);
    PendingRefs refs;
    GameObject* root = buildNode(world, node, parent, refs, error);
    if (root) refs.resolveAll(world, root);
    return root;
}

// All root objects share one queue that is resolved after the last of them, so an object may refer
// to one listed later. There is no common root, so the base is null and paths are searched in the
// world.
bool buildScene(World& world, const json& sceneNode, std::string* error) {
    World::Construction construction(world);
    PendingRefs refs;
    auto it = sceneNode.find("objects");
    if (it == sceneNode.end() || !it->is_array()) {
        if (error) *error = "a scene needs an \"objects\" array";
        return false;
    }
    for (auto& node : *it)
        if (!buildNode(world, node, nullptr, refs, error)) return false;
    refs.resolveAll(world, nullptr);
    return true;
}

namespace {
// The base is passed down unchanged, so references at any depth are written relative to the dumped
// root, which is how buildObject() resolves them.
json dumpNode(const GameObject& o, const GameObject& base) {
    json node;
    node["name"] = o.name();
    node["tag"] = o.tag();
    node["layer"] = o.layer();
    node["active"] = o.activeSelf();
    const Transform& t = o.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    node["position"] = json::array({p.x, p.y, p.z});
    node["rotation"] = t.localRotationRaw();
    node["scale"] = json::array({s.x, s.y, s.z});
    json comps = json::array();
    for (auto& c : o.components()) {
        json cj;
        // "type" and "enabled" share one JSON object with the component's fields, and the fields
        // are written after them. A field declared with either name would replace that entry.
        cj["type"] = std::string(c->typeName());
        cj["enabled"] = c->enabled();
        JsonFieldWriter writer(cj, &base);
        c->visitFields(writer);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.children()) children.push_back(dumpNode(child->gameObject(), base));
    node["children"] = std::move(children);
    return node;
}
}  // namespace

json dumpObject(const GameObject& object) {
    return dumpNode(object, object);
}

// Sets fields on an existing component and returns the keys that were not applied, either
// undeclared or of the wrong type. If only speed is declared, {"speed": 2, "sped": 3} returns
// "sped". Values that are not a JSON object change nothing and give an empty list.
std::vector<std::string> applyFields(Component& component, const json& values) {
    std::vector<std::string> refused;
    if (!values.is_object()) return refused;
    PendingRefs refs;
    JsonFieldReader reader(values, refs, component.world().log(), component.typeName());
    component.visitFields(reader);
    // Paths are relative to the component's own object here, the same base that dumpFields() uses.
    // An unresolved path sets null and is logged, but its key still counts as applied.
    refs.resolveAll(component.world(), &component.gameObject());
    for (auto& [name, value] : values.items())
        if (!reader.applied.count(name)) refused.push_back(name);
    return refused;
}

json dumpFields(Component& component) {
    // Starts as an empty object, so a component that declares no fields dumps as {} and not as
    // null.
    json out = json::object();
    JsonFieldWriter writer(out, &component.gameObject());
    component.visitFields(writer);
    return out;
}

std::string dumpObjectText(const GameObject& object, int indent) {
    return dumpObject(object).dump(indent);
}

std::string dumpComponentText(Component& component) {
    json cj = dumpFields(component);
    // Set after the fields, so the type name wins over a field called "type".
    cj["type"] = std::string(component.typeName());
    return cj.dump();
}

}  // namespace hh
