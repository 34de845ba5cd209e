/*
 * Turns a folder of hand-written JSON into fully expanded nodes and registers them with the World.
 * readProject comes first, because expand needs its layer table to turn names into numbers.
 * loadInto then expands the templates and keeps each tree, so that an instance with "set" can be
 * built from a copy, and expands the scenes after them. Messages about the content gather in one
 * list, which is logged at the end and returned.
 */
#include "ContentLibrary.h"

#include "LayerCheck.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/JsonRead.h"
#include "platform/core/World.h"

namespace hh {

using nlohmann::json;

std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& dir,
                                                const std::string& suffix) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        // The name must be longer than the suffix, so a file called just ".txt" is left out.
        if (name.size() > suffix.size() && name.ends_with(suffix)) out.push_back(e.path());
    }
    // Directory order is unspecified. Sorting fixes the load order, which matters because a later
    // template replaces an earlier one of the same name, and a template can be inlined only from
    // trees stored before it.
    std::sort(out.begin(), out.end());
    return out;
}

json readJsonFile(const std::filesystem::path& file, std::string* error) {
    auto text = readWholeFile(file);
    if (!text) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    std::string why;
    json j = parseJsonText(*text, &why);
    if (j.is_discarded()) {
        if (error) *error = file.filename().string() + ": " + why;
        return nullptr;
    }
    return j;
}

bool ContentLibrary::readProject(const std::filesystem::path& dir, std::string* error) {
    json project = readJsonFile(dir / "project.json", error);
    if (!project.is_object()) return false;
    if (auto it = project.find("layers"); it != project.end() && it->is_object()) {
        // Entries that are not whole numbers from 0 to 31 are passed over. A game layer given as
        // 40 is therefore reported by the check below as missing, not as differing.
        for (auto& [name, number] : it->items())
            if (number.is_number_integer() && number.get<int>() >= 0 && number.get<int>() < 32)
                layers_[name] = number.get<int>();
    }
    startScene_ = jsonString(project, "startScene");
    // Code refers to layers by the same names: a project that numbers them differently would
    // put content on layers the collision matrix treats as something else.
    if (auto problems = layerNameMismatches(layers_); !problems.empty()) {
        if (error) {
            *error = "project.json does not match the game's layers:";
            for (const std::string& p : problems) *error += "\n  " + p;
        }
        return false;
    }
    return true;
}

namespace {

// Replaces ${var} in every string value below j: with var "i" and value "2", "door${i}" becomes
// "door2". Object keys are left alone, and a string that is just "${i}" becomes the text "2", not
// a number.
void substitute(json& j, const std::string& var, const std::string& value) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        std::string key = "${" + var + "}";
        // The search goes on behind the inserted text, so a value that contained the key could not
        // be replaced again without end.
        for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
            s.replace(p, key.size(), value);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) substitute(e, var, value);
    }
}

}  // namespace

namespace {

// Walks names separated by slashes, taking the first child that matches at each level. An empty
// path returns the node itself, which is how a "set" key such as "#Type.field" reaches the
// template's root.
json* childByPath(json& node, std::string_view path) {
    json* at = &node;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // After the last name the path becomes empty, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto kids = at->find("children");
        if (kids == at->end() || !kids->is_array()) return nullptr;
        json* next = nullptr;
        for (auto& k : *kids)
            if (jsonString(k, "name") == name) {
                next = &k;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Finds the first component of the type or appends an empty one, so callers can write fields
// without checking. The reference points into the array and holds only until a component is added
// or removed.
json& componentOfType(json& node, const std::string& type) {
    json& comps = node["components"];
    if (!comps.is_array()) comps = json::array();
    for (auto& c : comps)
        if (jsonString(c, "type") == type) return c;
    comps.push_back({{"type", type}});
    return comps.back();
}

}  // namespace

// Builds an instance from a copy of the template's tree, laying the instance's own data over it.
// "set" is applied last, so it wins over the merged components and can also reach children the
// instance adds. The caller has checked that "template" is a string and "set" an object.
json ContentLibrary::inlineInstance(const json& node, std::vector<std::string>& errors) const {
    std::string name = node["template"].get<std::string>();
    auto it = templateTrees_.find(name);
    if (it == templateTrees_.end()) {
        errors.push_back("instance of unknown template " + name);
        return node;
    }
    json out = it->second;
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (node.contains(key)) out[key] = node[key];
    if (!node.contains("name")) out["name"] = name;
    // The merge works field by field: a template component with x 1 and y 2, given an instance
    // component with x 5, ends up with x 5 and y 2. Entries without a type are ignored.
    for (auto& c : jsonArray(node, "components"))
        if (std::string type = jsonString(c, "type"); !type.empty())
            componentOfType(out, type).update(c);
    for (auto& child : jsonArray(node, "children")) {
        if (!out["children"].is_array()) out["children"] = json::array();
        out["children"].push_back(child);
    }
    for (auto& [key, value] : node["set"].items()) {
        // The last dot splits off the field, so child names may contain dots but field names may
        // not. "Body/Arm#Sprite.color" gives path "Body/Arm", type "Sprite" and field "color".
        size_t dot = key.rfind('.');
        if (dot == std::string::npos) {
            errors.push_back("set key without a field: " + key);
            continue;
        }
        std::string target = key.substr(0, dot), field = key.substr(dot + 1);
        size_t hash = target.find('#');
        std::string path = target.substr(0, hash);
        json* obj = childByPath(out, path);
        if (!obj) {
            errors.push_back("set: no child " + path + " in template " + name);
            continue;
        }
        // Without a type the value goes on the node itself, as for "active"; with one it goes into
        // that component, which is created if the template has none.
        if (hash == std::string::npos)
            (*obj)[field] = value;
        else
            componentOfType(*obj, target.substr(hash + 1))[field] = value;
    }
    return out;
}

json ContentLibrary::expand(const json& node, std::vector<std::string>& errors) const {
    if (!node.is_object()) return node;
    // The inlined tree is expanded in turn, because the instance brings its layer name and its
    // children in unexpanded.
    if (node.contains("set") && node.contains("template") && node["template"].is_string() &&
        node["set"].is_object())
        return expand(inlineInstance(node, errors), errors);
    json out = node;
    // Only names are looked up; a layer that is already a number passes through, so expanding a
    // tree a second time does not disturb it. An unknown name is removed, so that no text is left
    // where a number is expected.
    if (auto it = out.find("layer"); it != out.end() && it->is_string()) {
        auto l = layers_.find(it->get<std::string>());
        if (l == layers_.end()) {
            errors.push_back("unknown layer name " + it->get<std::string>() + " on " +
                             jsonString(out, "name", "?"));
            out.erase("layer");
        } else {
            *it = l->second;
        }
    }
    if (auto it = out.find("children"); it != out.end() && it->is_array()) {
        json children = json::array();
        // "repeat" is honoured on children only, since the copies need a list to go into. The list
        // is rebuilt in order, with the copies standing where the repeated child stood.
        for (auto& child : *it) {
            auto rep = child.is_object() ? child.find("repeat") : child.end();
            if (child.is_object() && rep != child.end()) {
                int count = jsonInt(*rep, "count", 0);
                std::string var = jsonString(*rep, "var", "i");
                // Out of range, the child is dropped altogether. A count of 0, also used when none
                // is given, yields no copies and no error.
                if (count < 0 || count > 1000) {
                    errors.push_back("repeat count out of range on " +
                                     jsonString(child, "name", "?"));
                    continue;
                }
                json body = child;
                // Taken out so that the copies do not carry "repeat" into the expanded tree.
                body.erase("repeat");
                // "step": {"position": [dx, dy]} moves each copy on from the one before.
                const json& step = jsonObject(*rep, "step");
                for (int i = 0; i < count; ++i) {
                    json copy = body;
                    // Done before the copy is expanded, so ${i} also works in layer and template
                    // names. A repeat nested inside needs another variable, because this pass has
                    // already replaced every ${i} below it.
                    substitute(copy, var, std::to_string(i));
                    for (auto& [key, delta] : step.items()) {
                        if (!delta.is_array()) continue;
                        // Each copy is reckoned from the original value, not from the previous
                        // copy: position [1, 0] with step [2, 0] puts copy 0 at x 1 and copy 3 at
                        // x 7. A missing key starts from zeros.
                        json base = copy.contains(key) ? copy[key] : json::array({0, 0, 0});
                        if (!base.is_array()) continue;
                        for (size_t k = 0; k < delta.size(); ++k) {
                            while (base.size() <= k) base.push_back(0);
                            if (delta[k].is_number() && base[k].is_number())
                                base[k] = base[k].get<double>() + i * delta[k].get<double>();
                        }
                        copy[key] = base;
                    }
                    children.push_back(expand(copy, errors));
                }
            } else {
                children.push_back(expand(child, errors));
            }
        }
        *it = std::move(children);
    }
    return out;
}

ContentReport ContentLibrary::loadInto(World& world, const std::filesystem::path& dir) {
    ContentReport report;
    // Templates first: scenes may instantiate them.
    for (auto& file : contentFiles(dir / "templates", ".tpl.json")) {
        std::string error;
        json j = readJsonFile(file, &error);
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            // The error is empty when the file parsed but has the wrong shape, so the message is
            // made here.
            report.errors.push_back(error.empty() ? file.filename().string() + ": needs a name"
                                                  : error);
            continue;
        }
        json expanded = expand(j, report.errors);
        // Stored before the World is asked to accept it, so scenes can inline this template even
        // if the registry refuses it.
        templateTrees_[j["name"].get<std::string>()] = expanded;
        if (world.templates().addFromJson(j["name"].get<std::string>(), expanded.dump(), &error))
            ++report.templates;
        else
            report.errors.push_back(error);
    }
    for (auto& file : contentFiles(dir / "scenes", ".scene.json")) {
        std::string error;
        json j = readJsonFile(file, &error);
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
            !j.contains("objects")) {
            report.errors.push_back(
                error.empty() ? file.filename().string() + ": needs name and objects" : error);
            continue;
        }
        json scene = j;
        // expand works on a node, not on a list, so the scene's objects are wrapped as the
        // children of a temporary one. This also lets top-level objects use "repeat".
        json wrapper = {{"children", j["objects"]}};
        scene["objects"] = expand(wrapper, report.errors)["children"];
        if (world.scenes().addFromJson(j["name"].get<std::string>(), scene.dump(), &error))
            ++report.scenes;
        else
            report.errors.push_back(error);
    }
    for (auto& e : report.errors) world.log().warning("content: " + e);
    return report;
}

}  // namespace hh
