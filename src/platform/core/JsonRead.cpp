/*
 * Reads JSON that may be malformed without letting a bad file throw. Text first passes a linear
 * scan of its nesting, and only then reaches the parser, which reports failure as a discarded
 * value. The member readers share one lookup that treats a non-object as having no members, so
 * calls can be chained on a missing or mistyped node and end in the fallback. JsonSettingsReader
 * uses the same lookup but writes into existing variables, gathering a message for each mistyped
 * or out-of-range member.
 */
#include "JsonRead.h"

namespace hh {

using nlohmann::json;

// Counts brackets without checking that they match, so it also works on broken text: [{"a":"]"}]
// gives 2, as the bracket inside the string is skipped.
size_t jsonNestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, since the unsigned count would
            // otherwise wrap round to a huge value.
            --depth;
        }
    }
    return deepest;
}

json parseJsonText(std::string_view text, std::string* error, size_t maxDepth) {
    if (jsonNestingDepth(text) > maxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return json(json::value_t::discarded);
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() && error) *error = "not valid JSON (syntax or UTF-8)";
    return j;
}

namespace {

const json* find(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

}  // namespace

std::string jsonString(const json& obj, std::string_view key, const std::string& fallback) {
    const json* v = find(obj, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

double jsonNumber(const json& obj, std::string_view key, double fallback) {
    const json* v = find(obj, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

int jsonInt(const json& obj, std::string_view key, int fallback) {
    const json* v = find(obj, key);
    if (!v || !v->is_number_integer()) return fallback;
    auto n = v->get<long long>();
    // Compared while still 64 bits wide, so 3000000000 gives the fallback instead of a wrapped
    // int. A number written as 3.0 was already refused as not an integer.
    return n < INT32_MIN || n > INT32_MAX ? fallback : static_cast<int>(n);
}

bool jsonBool(const json& obj, std::string_view key, bool fallback) {
    const json* v = find(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

const json& jsonArray(const json& obj, std::string_view key) {
    // Static because a reference is returned; a found member is instead a reference into obj and
    // lives only as long as obj does.
    static const json empty = json::array();
    const json* v = find(obj, key);
    return v && v->is_array() ? *v : empty;
}

const json& jsonObject(const json& obj, std::string_view key) {
    static const json empty = json::object();
    const json* v = find(obj, key);
    return v && v->is_object() ? *v : empty;
}

double jsonNumberAt(const json& array, size_t i, double fallback) {
    if (!array.is_array() || i >= array.size() || !array[i].is_number()) return fallback;
    return array[i].get<double>();
}

const json* JsonSettingsReader::member(std::string_view key) const {
    return find(object_, key);
}

void JsonSettingsReader::wrongType(std::string_view key, const char* expected,
                                   const std::string& kept) {
    problems_.push_back(fileLabel_ + ": \"" + std::string(key) + "\" should be " + expected +
                        "; keeping " + kept);
}

void JsonSettingsReader::read(std::string_view key, bool& out) {
    const json* v = member(key);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        wrongType(key, "true or false", out ? "true" : "false");
}

void JsonSettingsReader::read(std::string_view key, int& out, int min, int max) {
    const json* v = member(key);
    if (!v) return;
    if (v->is_number_integer() && v->get<long long>() >= min && v->get<long long>() <= max)
        out = static_cast<int>(v->get<long long>());
    else
        wrongType(
            key,
            ("a whole number from " + std::to_string(min) + " to " + std::to_string(max)).c_str(),
            std::to_string(out));
}

void JsonSettingsReader::read(std::string_view key, std::string& out) {
    const json* v = member(key);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        wrongType(key, "a text", "\"" + out + "\"");
}

void JsonSettingsReader::read(std::string_view key, std::filesystem::path& out) {
    // Goes through the string overload, which leaves s unchanged on a missing or mistyped member.
    std::string s = out.string();
    read(key, s);
    out = s;
}

}  // namespace hh
