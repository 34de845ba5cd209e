/*
 * Implements the reads, conversions and printing of the tagged value. Numeric reads switch on the
 * stored type and convert among the four numeric kinds; another kind gives the caller's fallback,
 * as does a NaN or infinity read as an integer. The array readers build on the scalar reads, so an
 * element of the wrong kind becomes a default instead of spoiling the list.
 */
#include "Value.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace hh::net {

Value Value::stringArray(const std::vector<std::string>& items) {
    Array a;
    a.reserve(items.size());
    for (const auto& s : items) a.emplace_back(s);
    return Value(std::move(a));
}

Value Value::intArray(const std::vector<int32_t>& items) {
    Array a;
    a.reserve(items.size());
    for (int32_t i : items) a.emplace_back(i);
    return Value(std::move(a));
}

bool Value::isNumber() const {
    Type t = type();
    return t == Type::Int || t == Type::Long || t == Type::Float || t == Type::Double;
}

// Numbers do not count as booleans: an Int 1 yields the fallback, not true.
bool Value::asBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

namespace {
template <class T>
T clampCast(double d, T fallback) {
    // NaN would pass both comparisons below and reach a cast that is undefined for it, so it takes
    // the fallback here, together with the infinities.
    if (!std::isfinite(d)) return fallback;
    if (d <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // Equality has to clamp as well: INT64_MAX rounds up to 2^63 as a double, and casting 2^63 to
    // int64_t would be undefined. For int32_t, 3e9 gives 2147483647, while -2.7 passes both bounds
    // and is cut to -2.
    if (d >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(d);
}
}  // namespace

int32_t Value::asInt(int32_t fallback) const {
    switch (type()) {
        case Type::Int:
            return std::get<int32_t>(v_);
        case Type::Long:
            // Keeps the low 32 bits, where the floating cases below clamp: a Long of 4294967297
            // reads as 1.
            return static_cast<int32_t>(std::get<int64_t>(v_));
        case Type::Float:
            return clampCast<int32_t>(std::get<float>(v_), fallback);
        case Type::Double:
            return clampCast<int32_t>(std::get<double>(v_), fallback);
        default:
            return fallback;
    }
}

int64_t Value::asLong(int64_t fallback) const {
    switch (type()) {
        case Type::Int:
            return std::get<int32_t>(v_);
        case Type::Long:
            return std::get<int64_t>(v_);
        case Type::Float:
            return clampCast<int64_t>(std::get<float>(v_), fallback);
        case Type::Double:
            return clampCast<int64_t>(std::get<double>(v_), fallback);
        default:
            return fallback;
    }
}

float Value::asFloat(float fallback) const {
    switch (type()) {
        case Type::Int:
            return static_cast<float>(std::get<int32_t>(v_));
        case Type::Long:
            return static_cast<float>(std::get<int64_t>(v_));
        case Type::Float:
            return std::get<float>(v_);
        case Type::Double:
            return static_cast<float>(std::get<double>(v_));
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Float:
            return std::get<float>(v_);
        case Type::Double:
            return std::get<double>(v_);
        case Type::Int:
        case Type::Long:
            // asLong returns either integer kind unchanged, so its own fallback cannot appear
            // here. A Long beyond 2^53 may be rounded by the cast.
            return static_cast<double>(asLong());
        default:
            return fallback;
    }
}

// Only a stored string is returned; numbers are not formatted into text.
std::string Value::asString(std::string fallback) const {
    if (auto* s = string()) return *s;
    return fallback;
}

// Drops z from a three-part vector, as asVec3 fills in z = 0 for a two-part one. Other kinds read
// as all zeros.
Float2 Value::asVec2() const {
    if (auto* v = std::get_if<Float2>(&v_)) return *v;
    if (auto* v = std::get_if<Float3>(&v_)) return {v->x, v->y};
    return {};
}

Float3 Value::asVec3() const {
    if (auto* v = std::get_if<Float3>(&v_)) return *v;
    if (auto* v = std::get_if<Float2>(&v_)) return {v->x, v->y, 0};
    return {};
}

std::vector<std::string> Value::asStringArray() const {
    std::vector<std::string> out;
    if (auto* a = array())
        for (const auto& item : *a) out.push_back(item.asString());
    return out;
}

// Positions are kept, because an element that is not a number becomes 0 rather than being skipped:
// ["x", 7] reads as 0, 7. A value that is not an array gives the same empty list as an empty
// array.
std::vector<int32_t> Value::asIntArray() const {
    std::vector<int32_t> out;
    if (auto* a = array())
        for (const auto& item : *a) out.push_back(item.asInt());
    return out;
}

const Value* Value::find(std::string_view key) const {
    auto* m = map();
    if (!m) return nullptr;
    // The map's transparent comparator lets the string_view be compared directly, without building
    // a std::string key.
    auto it = m->find(key);
    return it == m->end() ? nullptr : &it->second;
}

// Containers print their elements by recursion. Strings are not escaped and a Double carries no
// suffix, so 3.0 prints like the Int 3; the text is for people and cannot be parsed back reliably.
std::string Value::debugString() const {
    std::ostringstream os;
    switch (type()) {
        case Type::Null:
            os << "null";
            break;
        case Type::Bool:
            os << (std::get<bool>(v_) ? "true" : "false");
            break;
        case Type::Int:
            os << std::get<int32_t>(v_);
            break;
        case Type::Long:
            os << std::get<int64_t>(v_) << "L";
            break;
        case Type::Float:
            os << std::get<float>(v_) << "f";
            break;
        case Type::Double:
            os << std::get<double>(v_);
            break;
        case Type::String:
            os << '"' << std::get<std::string>(v_) << '"';
            break;
        case Type::Bytes:
            // Only the length is shown, since the content may be unprintable.
            os << "bytes[" << std::get<net::Bytes>(v_).data.size() << "]";
            break;
        case Type::Vec2: {
            auto v = std::get<Float2>(v_);
            os << "(" << v.x << "," << v.y << ")";
            break;
        }
        case Type::Vec3: {
            auto v = std::get<Float3>(v_);
            os << "(" << v.x << "," << v.y << "," << v.z << ")";
            break;
        }
        case Type::Array: {
            os << "[";
            bool first = true;
            for (const auto& item : std::get<Array>(v_)) {
                os << (first ? "" : ",") << item.debugString();
                first = false;
            }
            os << "]";
            break;
        }
        case Type::Map: {
            os << "{";
            bool first = true;
            for (const auto& [k, item] : std::get<Map>(v_)) {
                os << (first ? "" : ",") << k << ":" << item.debugString();
                first = false;
            }
            os << "}";
            break;
        }
    }
    return os.str();
}

}  // namespace hh::net
