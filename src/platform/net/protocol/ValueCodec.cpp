/*
 * Translates values to and from MessagePack bytes. Encoding walks the value recursively and
 * appends to the caller's string through a small sink; Long and the two vector kinds travel as ext
 * entries. Decoding lets the library parse under the caller's limits, then convert rebuilds the
 * value recursively, and a single element it cannot represent fails the whole result. Both
 * directions share the ext numbers and body layouts, so a change to one side needs the same change
 * to the other.
 */
#include "ValueCodec.h"

#define MSGPACK_NO_BOOST
#include <cstring>
#include <msgpack.hpp>

namespace hh::net {

namespace {

// These numbers go on the wire. Long has one because MessagePack integers do not record their
// width: a Long 5 packed as a plain integer would come back as an Int.
enum ExtType : int8_t { kExtVec2 = 1, kExtVec3 = 2, kExtLong = 3 };

// The packer asks no more of its stream than this write member. The string is held by reference
// and appended to, so it must outlive the sink and keeps what it already contained.
struct StringSink {
    std::string& out;
    void write(const char* data, size_t size) { out.append(data, size); }
};

// Copies the bytes in the host's order, and readRaw reads them the same way, so both ends must
// agree on byte order.
template <class T>
void appendRaw(std::string& s, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    s.append(b, sizeof(T));
}

// Declared ahead because pack and packMap call each other for nested maps.
void packMap(msgpack::packer<StringSink>& pk, const Value::Map& m);

void pack(msgpack::packer<StringSink>& pk, const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
            pk.pack_nil();
            break;
        case Value::Type::Bool:
            v.asBool() ? pk.pack_true() : pk.pack_false();
            break;
        case Value::Type::Int:
            // The packer chooses the shortest form that fits, so 5 takes one byte; convert gets
            // Int back from the number's range.
            pk.pack_int32(v.asInt());
            break;
        case Value::Type::Long: {
            std::string body;
            appendRaw(body, v.asLong());
            // The body is 8 bytes, which makes 10 on the wire with the ext marker and type,
            // whatever the number.
            pk.pack_ext(body.size(), kExtLong);
            pk.pack_ext_body(body.data(), body.size());
            break;
        }
        case Value::Type::Float:
            pk.pack_float(v.asFloat());
            break;
        case Value::Type::Double:
            pk.pack_double(v.asDouble());
            break;
        case Value::Type::String: {
            const std::string& s = *v.string();
            pk.pack_str(static_cast<uint32_t>(s.size()));
            pk.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
            break;
        }
        case Value::Type::Bytes: {
            const std::string& s = v.bytes()->data;
            pk.pack_bin(static_cast<uint32_t>(s.size()));
            pk.pack_bin_body(s.data(), static_cast<uint32_t>(s.size()));
            break;
        }
        case Value::Type::Vec2: {
            std::string body;
            appendRaw(body, v.asVec2().x);
            appendRaw(body, v.asVec2().y);
            pk.pack_ext(body.size(), kExtVec2);
            pk.pack_ext_body(body.data(), body.size());
            break;
        }
        case Value::Type::Vec3: {
            std::string body;
            Float3 f = v.asVec3();
            appendRaw(body, f.x);
            appendRaw(body, f.y);
            appendRaw(body, f.z);
            pk.pack_ext(body.size(), kExtVec3);
            pk.pack_ext_body(body.data(), body.size());
            break;
        }
        case Value::Type::Array: {
            const auto& a = *v.array();
            pk.pack_array(static_cast<uint32_t>(a.size()));
            for (const auto& item : a) pack(pk, item);
            break;
        }
        case Value::Type::Map:
            packMap(pk, *v.map());
            break;
    }
}

// Keys go out in the map's sorted order, regardless of insertion order. Serves both nested maps
// and encodeMap, so a map encodes the same either way.
void packMap(msgpack::packer<StringSink>& pk, const Value::Map& m) {
    pk.pack_map(static_cast<uint32_t>(m.size()));
    for (const auto& [key, item] : m) {
        pk.pack_str(static_cast<uint32_t>(key.size()));
        pk.pack_str_body(key.data(), static_cast<uint32_t>(key.size()));
        pack(pk, item);
    }
}

// Uses memcpy because a body may start at any address in the buffer, where a direct float or
// int64_t load could be misaligned. It checks no length; the caller must do so first.
template <class T>
T readRaw(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

std::optional<Value> convert(const msgpack::object& o) {
    switch (o.type) {
        case msgpack::type::NIL:
            return Value();
        case msgpack::type::BOOLEAN:
            return Value(o.via.boolean);
        case msgpack::type::POSITIVE_INTEGER:
            // The kind follows from the size: 2147483647 becomes an Int and 2147483648 a Long.
            // Anything above INT64_MAX has no kind to hold it and is refused.
            if (o.via.u64 <= static_cast<uint64_t>(INT32_MAX))
                return Value(static_cast<int32_t>(o.via.u64));
            if (o.via.u64 <= static_cast<uint64_t>(INT64_MAX))
                return Value(static_cast<int64_t>(o.via.u64));
            return std::nullopt;
        case msgpack::type::NEGATIVE_INTEGER:
            if (o.via.i64 >= INT32_MIN) return Value(static_cast<int32_t>(o.via.i64));
            return Value(static_cast<int64_t>(o.via.i64));
        case msgpack::type::FLOAT32:
            // The library keeps both float widths in a double, so narrowing here restores the
            // original float exactly.
            return Value(static_cast<float>(o.via.f64));
        case msgpack::type::FLOAT64:
            return Value(o.via.f64);
        case msgpack::type::STR:
            return Value(std::string(o.via.str.ptr, o.via.str.size));
        case msgpack::type::BIN:
            return Value(Bytes{std::string(o.via.bin.ptr, o.via.bin.size)});
        case msgpack::type::EXT: {
            const char* p = o.via.ext.data();
            uint32_t n = o.via.ext.size;
            switch (o.via.ext.type()) {
                case kExtVec2:
                    // The length was chosen by the sender, and readRaw would run past a shorter
                    // body, so each ext type accepts exactly the size that pack writes.
                    if (n != 8) return std::nullopt;
                    return Value(Float2{readRaw<float>(p), readRaw<float>(p + 4)});
                case kExtVec3:
                    if (n != 12) return std::nullopt;
                    return Value(
                        Float3{readRaw<float>(p), readRaw<float>(p + 4), readRaw<float>(p + 8)});
                case kExtLong:
                    if (n != 8) return std::nullopt;
                    return Value(readRaw<int64_t>(p));
                default:
                    return std::nullopt;
            }
        }
        case msgpack::type::ARRAY: {
            Value::Array a;
            a.reserve(o.via.array.size);
            for (uint32_t i = 0; i < o.via.array.size; ++i) {
                auto item = convert(o.via.array.ptr[i]);
                if (!item) return std::nullopt;
                a.push_back(std::move(*item));
            }
            return Value(std::move(a));
        }
        case msgpack::type::MAP: {
            Value::Map m;
            for (uint32_t i = 0; i < o.via.map.size; ++i) {
                const auto& kv = o.via.map.ptr[i];
                // Value::Map is keyed by strings, so a map with any other key type is refused as a
                // whole.
                if (kv.key.type != msgpack::type::STR) return std::nullopt;
                auto item = convert(kv.val);
                if (!item) return std::nullopt;
                // A repeated key keeps its last value: "a":1 followed by "a":2 leaves 2.
                m.insert_or_assign(std::string(kv.key.via.str.ptr, kv.key.via.str.size),
                                   std::move(*item));
            }
            return Value(std::move(m));
        }
    }
    return std::nullopt;
}

}  // namespace

void encodeValue(const Value& value, std::string& out) {
    StringSink sink{out};
    msgpack::packer<StringSink> pk(sink);
    pack(pk, value);
}

void encodeMap(const Value::Map& map, std::string& out) {
    StringSink sink{out};
    msgpack::packer<StringSink> pk(sink);
    packMap(pk, map);
}

std::string encodeValue(const Value& value) {
    std::string out;
    encodeValue(value, out);
    return out;
}

std::optional<Value> decodeValue(std::string_view data, size_t& offset,
                                 const DecodeLimits& limits) {
    // Having nothing left to read gives the same empty result as malformed data, so a caller
    // reading several values in a row should compare offset with the size to tell them apart.
    if (offset >= data.size()) return std::nullopt;
    // The fifth argument caps ext bodies; the longest one convert accepts is the 12 bytes of a
    // Vec3, so lowering it below that would reject valid vectors.
    msgpack::unpack_limit limit(limits.maxArray, limits.maxMap, limits.maxString, limits.maxBytes,
                                16, limits.maxDepth);
    try {
        // unpack moves offset past the parsed value, so the next call can continue there; it has
        // moved even when convert then refuses the value.
        msgpack::object_handle oh =
            msgpack::unpack(data.data(), data.size(), offset, nullptr, nullptr, limit);
        // convert copies strings and bytes out, so the result does not depend on the handle, which
        // frees the parsed tree on return.
        return convert(oh.get());
    } catch (const std::exception&) {
        // Malformed bytes from a peer are an ordinary outcome here, not a fault of ours.
        return std::nullopt;
    }
}

std::optional<Value> decodeValue(std::string_view data, const DecodeLimits& limits) {
    size_t offset = 0;
    auto v = decodeValue(data, offset, limits);
    // The value must fill the data exactly: a 3-byte value in a 5-byte buffer is refused. Use the
    // overload with an offset for values that follow one another.
    if (!v || offset != data.size()) return std::nullopt;
    return v;
}

}  // namespace hh::net
