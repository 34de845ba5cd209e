#include "Preferences.h"

#include <nlohmann/json.hpp>

#include "AtomicFile.h"
#include "Log.h"

namespace hh {

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    load();
}

void Preferences::load() {
    if (file_.empty()) return;
    auto text = readWholeFile(file_);
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        log_.warning("preferences file is damaged; starting empty: " + file_.string());
        return;
    }
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("v")) continue;
        const auto& v = entry["v"];
        std::string type = entry.value("t", "");
        if (type == "int" && v.is_number_integer())
            values_[key] = v.get<int>();
        else if (type == "float" && v.is_number())
            values_[key] = v.get<float>();
        else if (type == "string" && v.is_string())
            values_[key] = v.get<std::string>();
    }
}

int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Preferences::set(const std::string& key, Value v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_[key] = std::move(v);
    dirty_ = true;
}

void Preferences::setInt(const std::string& key, int value) {
    set(key, value);
}
void Preferences::setFloat(const std::string& key, float value) {
    set(key, value);
}
void Preferences::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void Preferences::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::flush() {
    if (!dirty_ || file_.empty()) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            doc[key] = {{"t", "int"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            doc[key] = {{"t", "float"}, {"v", *f}};
        else
            doc[key] = {{"t", "string"}, {"v", std::get<std::string>(v)}};
    }
    if (!writeFileAtomically(file_, doc.dump(1))) {
        log_.error("could not save preferences to " + file_.string());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace hh
