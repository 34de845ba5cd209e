#include "ContentLibrary.h"

#include <fstream>
#include <iterator>

#include "platform/core/World.h"

namespace hh {

using nlohmann::json;

std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& dir,
                                                const std::string& suffix) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix)) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

json readJsonFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    std::string text(std::istreambuf_iterator<char>(in), {});
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        if (error) *error = file.filename().string() + ": " + e.what();
        return nullptr;
    }
}

bool ContentLibrary::readProject(const std::filesystem::path& dir, std::string* error) {
    json project = readJsonFile(dir / "project.json", error);
    if (!project.is_object()) return false;
    if (auto it = project.find("layers"); it != project.end() && it->is_object()) {
        for (auto& [name, number] : it->items())
            if (number.is_number_integer() && number.get<int>() >= 0 && number.get<int>() < 32)
                layers_[name] = number.get<int>();
    }
    startScene_ = project.value("startScene", "");
    return true;
}

namespace {

void substitute(json& j, const std::string& var, const std::string& value) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        std::string key = "${" + var + "}";
        for (size_t p = s.find(key); p != std::string::npos; p = s.find(key, p + value.size()))
            s.replace(p, key.size(), value);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) substitute(e, var, value);
    }
}

}  // namespace

json ContentLibrary::expand(const json& node, std::vector<std::string>& errors) const {
    if (!node.is_object()) return node;
    json out = node;
    if (auto it = out.find("layer"); it != out.end() && it->is_string()) {
        auto l = layers_.find(it->get<std::string>());
        if (l == layers_.end()) {
            errors.push_back("unknown layer name " + it->get<std::string>() + " on " +
                             out.value("name", "?"));
            out.erase("layer");
        } else {
            *it = l->second;
        }
    }
    if (auto it = out.find("children"); it != out.end() && it->is_array()) {
        json children = json::array();
        for (auto& child : *it) {
            auto rep = child.is_object() ? child.find("repeat") : child.end();
            if (child.is_object() && rep != child.end()) {
                int count = rep->value("count", 0);
                std::string var = rep->value("var", "i");
                if (count < 0 || count > 1000) {
                    errors.push_back("repeat count out of range on " + child.value("name", "?"));
                    continue;
                }
                json body = child;
                body.erase("repeat");
                for (int i = 0; i < count; ++i) {
                    json copy = body;
                    substitute(copy, var, std::to_string(i));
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

ContentReport ContentLibrary::loadInto(World& world, const std::filesystem::path& dir) const {
    ContentReport report;
    // Templates first: scenes may instantiate them.
    for (auto& file : contentFiles(dir / "templates", ".tpl.json")) {
        std::string error;
        json j = readJsonFile(file, &error);
        if (!j.is_object() || !j.contains("name")) {
            report.errors.push_back(error.empty() ? file.filename().string() + ": needs a name"
                                                  : error);
            continue;
        }
        json expanded = expand(j, report.errors);
        if (world.templates().addFromJson(j["name"].get<std::string>(), expanded.dump(), &error))
            ++report.templates;
        else
            report.errors.push_back(error);
    }
    for (auto& file : contentFiles(dir / "scenes", ".scene.json")) {
        std::string error;
        json j = readJsonFile(file, &error);
        if (!j.is_object() || !j.contains("name") || !j.contains("objects")) {
            report.errors.push_back(
                error.empty() ? file.filename().string() + ": needs name and objects" : error);
            continue;
        }
        json scene = j;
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
