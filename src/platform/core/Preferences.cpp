/*
 * Loads typed preferences from a JSON file into a map and writes them back when flushed. Each
 * entry is stored as an object with its type under "t" and its value under "v", so an int and a
 * float stay distinct across a save. Setters only change the map and mark it dirty; flush() does
 * the writing, first copying a file that loaded as damaged. Failed saves keep the dirty mark and
 * are retried after a growing number of skipped flushes.
 */
#include "Preferences.h"

#include <nlohmann/json.hpp>

#include "AtomicFile.h"
#include "JsonRead.h"
#include "Log.h"
#include "TextFormat.h"

namespace hh {

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    load();
}

void Preferences::load() {
    if (file_.empty()) return;
    std::error_code ec;
    auto status = std::filesystem::status(file_, ec);
    // A directory or other non-file here turns saving off for good, while the values still work in
    // memory. A missing file passes this test and simply yields no values.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        log_.error("preferences location " + file_.string() +
                   " is not a file; preferences will not be saved");
        saving_ = Saving::Never;
        return;
    }
    auto text = readWholeFile(file_);
    if (!text) return;
    std::string why;
    auto doc = parseJsonText(*text, &why);
    // Invalid bytes alone should not lose every entry, so they are replaced and the text parsed
    // again. No error pointer is passed, which keeps the first reason for the warning.
    if (doc.is_discarded() && !isValidUtf8(*text)) doc = parseJsonText(replaceInvalidUtf8(*text));
    if (!doc.is_object() || !isValidUtf8(*text)) {
        // Whatever happens next, the next save must not be the only copy of what was there.
        damaged_ = true;
        log_.warning(
            "preferences file is damaged (" + (why.empty() ? "bad bytes" : why) +
            "); reading what can be read, a copy is kept before saving: " + file_.string());
    }
    if (!doc.is_object()) return;
    for (auto& [key, entry] : doc.items()) {
        // An unusable entry is skipped on its own and the remaining ones still load.
        if (!entry.is_object() || !entry.contains("v")) continue;
        const auto& value = entry["v"];
        std::string type = jsonString(entry, "t");
        if (type == "int" && value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
            value.get<long long>() <= INT32_MAX)
            values_[key] = static_cast<int>(value.get<long long>());
        else if (type == "float" && value.is_number())
            values_[key] = value.get<float>();
        else if (type == "string" && value.is_string())
            values_[key] = value.get<std::string>();
    }
}

int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A key holding another type reads as the fallback, with no conversion: after setFloat, getInt
    // on that key ignores the stored value.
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
    // Variants of different types are unequal, so int 1 replaces float 1. Setting an identical
    // value leaves the map clean and causes no write.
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
    // True here means there was nothing to write or nowhere to write it, not that the values are
    // on disk.
    if (!dirty_ || file_.empty() || saving_ == Saving::Never) return true;
    if (skipFlushes_ > 0) {
        --skipFlushes_;
        return false;
    }
    // Must come before the write that replaces the file. On failure dirty_ stays set, so the
    // change waits for a later flush.
    if (damaged_ && !keepDamagedCopy()) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            doc[key] = {{"t", "int"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            doc[key] = {{"t", "float"}, {"v", *f}};
        else
            doc[key] = {{"t", "string"}, {"v", std::get<std::string>(v)}};
    }
    // Invalid UTF-8 in a stored string must not stop the save of everything else.
    auto text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!writeFileAtomically(file_, text)) {
        // Once per run of failures, then retries that grow rarer: a caller may flush every frame.
        if (failedFlushes_++ == 0) log_.error("could not save preferences to " + file_.string());
        // failedFlushes_ is already incremented, so the first failure skips 2 flushes, the next 4,
        // then 8, up to 4096. Capping the shift at 12 keeps it from overflowing in a long run of
        // failures.
        skipFlushes_ = std::min(1 << std::min(failedFlushes_, 12), 4096);
        return false;
    }
    if (failedFlushes_ > 0) log_.info("preferences saved again to " + file_.string());
    failedFlushes_ = 0;
    dirty_ = false;
    return true;
}

bool Preferences::keepDamagedCopy() {
    std::filesystem::path copy = file_;
    copy += ".damaged";
    std::error_code ec;
    // Tries .damaged, then .damaged1 up to .damaged99, to leave earlier copies alone. If all are
    // taken, copy_file fails because it does not overwrite by default.
    for (int n = 1; std::filesystem::exists(copy, ec) && n < 100; ++n) {
        copy = file_;
        copy += ".damaged" + std::to_string(n);
    }
    std::filesystem::copy_file(file_, copy, ec);
    // A failed copy blocks the save only while the original still exists; once that is gone there
    // is nothing left to preserve.
    if (ec && std::filesystem::exists(file_)) {
        if (failedFlushes_++ == 0)
            log_.error("could not keep a copy of the damaged preferences file " + file_.string() +
                       "; not saving over it");
        skipFlushes_ = std::min(1 << std::min(failedFlushes_, 12), 4096);
        return false;
    }
    log_.warning("kept the damaged preferences file as " + copy.string());
    // Cleared so that later saves do not make another copy.
    damaged_ = false;
    return true;
}

}  // namespace hh
