#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh {

// Nesting deeper than this is refused before parsing: the parser's memory and the recursive
// dump and destruction of a value grow with the depth, and no file of ours comes near it.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses outside text (files, settings) without throwing: a syntax error, invalid UTF-8 or too
// deep a nesting gives a discarded value and the reason in `error`.
nlohmann::json parseJsonText(std::string_view text, std::string* error = nullptr,
                             size_t maxDepth = kMaxJsonDepth);
// The deepest nesting of arrays and objects in `text` (strings are skipped).
size_t jsonNestingDepth(std::string_view text);

// Type-checked reads of one member: a missing member or one of another type gives the fallback.
// Reading `obj.value(...)` on outside JSON throws on a wrong type; these never do.
std::string jsonString(const nlohmann::json& obj, std::string_view key,
                       const std::string& fallback = {});
double jsonNumber(const nlohmann::json& obj, std::string_view key, double fallback);
int jsonInt(const nlohmann::json& obj, std::string_view key, int fallback);
bool jsonBool(const nlohmann::json& obj, std::string_view key, bool fallback);
// The member when it is an array, else an empty array.
const nlohmann::json& jsonArray(const nlohmann::json& obj, std::string_view key);
// The member when it is an object, else an empty object.
const nlohmann::json& jsonObject(const nlohmann::json& obj, std::string_view key);
// Element i of an array as a number, or the fallback.
double jsonNumberAt(const nlohmann::json& array, size_t i, double fallback);

// Reads members of a settings-like object into variables, keeping each variable's value when
// the member is missing or of the wrong type, and noting every wrong type with the file, key and
// expected type so the caller can log them once.
class JsonSettingsReader {
  public:
    JsonSettingsReader(const nlohmann::json& object, std::string fileLabel)
        : object_(object), fileLabel_(std::move(fileLabel)) {}

    void read(std::string_view key, bool& out);
    void read(std::string_view key, int& out, int min, int max);
    void read(std::string_view key, std::string& out);
    void read(std::string_view key, std::filesystem::path& out);

    const std::vector<std::string>& problems() const { return problems_; }

  private:
    const nlohmann::json* member(std::string_view key) const;
    void wrongType(std::string_view key, const char* expected, const std::string& kept);

    const nlohmann::json& object_;
    std::string fileLabel_;
    std::vector<std::string> problems_;
};

}  // namespace hh
