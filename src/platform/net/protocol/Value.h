/*
 * Defines a value that holds one of twelve kinds, with the small vector and byte types it can
 * carry. One variant is the whole state, and its index doubles as the type tag. The constructor
 * chosen by the argument's C++ type sets the kind; the typed reads copy data out, with a default
 * on mismatch, while the pointer accessors and find look inside the value itself.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hh::net {

struct Float2 {
    float x = 0, y = 0;
    bool operator==(const Float2&) const = default;
};
struct Float3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Float3&) const = default;
};

// A type of its own, so that constructors and the variant can tell binary data from text although
// both are held in a std::string.
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

// The tagged value that travels in properties, remote-call arguments and instantiation data.
class Value {
  public:
    // The order must match the alternatives of v_ one for one, because type() casts the variant's
    // index to this enum: int32_t is at index 2, and so is Int.
    enum class Type : uint8_t {
        Null,
        Bool,
        Int,
        Long,
        Float,
        Double,
        String,
        Bytes,
        Vec2,
        Vec3,
        Array,
        Map
    };
    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value, std::less<>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int32_t i) : v_(i) {}
    Value(int64_t l) : v_(l) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion and wins over one to std::string. The pointer must not be
    // null.
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(net::Bytes b) : v_(std::move(b)) {}
    Value(Float2 f) : v_(f) {}
    Value(Float3 f) : v_(f) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}

    static Value stringArray(const std::vector<std::string>& items);
    static Value intArray(const std::vector<int32_t>& items);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isMap() const { return type() == Type::Map; }
    bool isNumber() const;

    // Typed reads never fail: a value of another type yields the given fallback.
    bool asBool(bool fallback = false) const;
    int32_t asInt(int32_t fallback = 0) const;  // Int, or a Long/Float/Double cut to int
    int64_t asLong(int64_t fallback = 0) const;
    float asFloat(float fallback = 0) const;
    double asDouble(double fallback = 0) const;
    // The pointer refers to storage inside this value and dangles once the value is destroyed or
    // given another kind.
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    std::string asString(std::string fallback = {}) const;
    Float2 asVec2() const;
    Float3 asVec3() const;
    const Array* array() const { return std::get_if<Array>(&v_); }
    const Map* map() const { return std::get_if<Map>(&v_); }
    Array* array() { return std::get_if<Array>(&v_); }
    Map* map() { return std::get_if<Map>(&v_); }
    const net::Bytes* bytes() const { return std::get_if<net::Bytes>(&v_); }
    std::vector<std::string> asStringArray() const;
    std::vector<int32_t> asIntArray() const;

    // Map lookup; null when absent or not a map.
    const Value* find(std::string_view key) const;

    // The kind takes part in the comparison, so Int 1 and Long 1 differ.
    bool operator==(const Value&) const = default;

    // A short readable form for logs and test failures.
    std::string debugString() const;

  private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, net::Bytes,
                 Float2, Float3, Array, Map>
        v_;
};

using PropertyMap = Value::Map;

}  // namespace hh::net
