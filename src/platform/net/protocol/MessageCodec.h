#pragma once

// Encoding and decoding of the wire messages in Messages.h. Each message describes its fields
// once, in a static `fields(self, io)`; the same description drives the writer below (self is
// const), the reader (self is writable) and the fuzz targets, so the two sides cannot drift.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Protocol.h"
#include "Wire.h"

namespace hh::net {

// An encoded Value passed through without being rebuilt (call arguments the server relays,
// creation data it replays). Decoding checks that the bytes are one well-formed value.
struct RawValue {
    std::string_view bytes;
};

// The longest text field of a message unless its description says otherwise.
constexpr size_t kMaxWireText = 1 << 16;

class MessageWriter {
  public:
    explicit MessageWriter(WireWriter& w) : w_(w) {}

    void u8(uint8_t v) { w_.u8(v); }
    void flag(bool v) { w_.u8(v ? 1 : 0); }
    // Any integer of up to 32 bits as its 32-bit pattern (negative codes take five bytes).
    template <class T>
    void varint(T v) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        w_.varint(static_cast<uint32_t>(v));
    }
    void u32(uint32_t v) { w_.u32(v); }
    void f32(float v) { w_.f32(v); }
    void str(const std::string& s, size_t /*max*/ = kMaxWireText) { w_.str(s); }
    void value(const Value& v) { w_.value(v); }
    void props(const PropertyMap& m) { w_.map(m); }
    void strings(const std::vector<std::string>& items) { w_.value(Value::stringArray(items)); }
    void raw(const RawValue& v) { w_.raw(v.bytes); }
    void rest(std::string_view bytes) { w_.raw(bytes); }
    template <class T>
    void list(const std::vector<T>& items, size_t /*max*/) {
        w_.varint(items.size());
        for (const T& item : items) T::fields(item, *this);
    }
    template <class T>
    void varints(const std::vector<T>& items, size_t /*max*/) {
        w_.varint(items.size());
        for (T item : items) varint(item);
    }

  private:
    WireWriter& w_;
};

// Reads into a message; after the first failure the reader stays failed (see WireReader).
class MessageReader {
  public:
    explicit MessageReader(WireReader& r) : r_(r) {}

    void u8(uint8_t& v) { v = r_.u8(); }
    void flag(bool& v) { v = r_.u8() != 0; }
    template <class T>
    void varint(T& v) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        v = static_cast<T>(r_.varint32());
    }
    void u32(uint32_t& v) { v = r_.u32(); }
    void f32(float& v) { v = r_.f32(); }
    void str(std::string& s, size_t max = kMaxWireText) { s = r_.str(max); }
    void value(Value& v) { v = r_.value(); }
    // A map; null stands for an empty one.
    void props(PropertyMap& m) {
        Value v = r_.value();
        if (Value::Map* read = v.map())
            m = std::move(*read);
        else if (!v.isNull())
            r_.fail();
    }
    // An array whose items read as strings; null stands for an empty one.
    void strings(std::vector<std::string>& items) {
        Value v = r_.value();
        if (v.isArray())
            items = v.asStringArray();
        else if (!v.isNull())
            r_.fail();
    }
    void raw(RawValue& v) {
        size_t start = r_.position();
        r_.value();
        v.bytes = r_.since(start);
    }
    void rest(std::string_view& bytes) { bytes = r_.rest(); }
    template <class T>
    void list(std::vector<T>& items, size_t max) {
        size_t n = count(max);
        items.resize(n);
        for (size_t i = 0; i < n && r_.ok(); ++i) T::fields(items[i], *this);
    }
    template <class T>
    void varints(std::vector<T>& items, size_t max) {
        size_t n = count(max);
        items.resize(n);
        for (size_t i = 0; i < n && r_.ok(); ++i) varint(items[i]);
    }

  private:
    // Every element takes a byte at least, so a count beyond the bytes left is a lie.
    size_t count(size_t max) {
        uint64_t n = r_.varint();
        if (n > max || n > r_.remaining()) {
            r_.fail();
            return 0;
        }
        return static_cast<size_t>(n);
    }

    WireReader& r_;
};

// Appends the message (op byte and fields) to `w`.
template <class M>
void encodeMessage(const M& m, WireWriter& w) {
    w.u8(static_cast<uint8_t>(M::kOp));
    MessageWriter io(w);
    M::fields(m, io);
}

template <class M>
std::string encodeMessage(const M& m) {
    WireWriter w;
    encodeMessage(m, w);
    return w.take();
}

// Decodes the body of a message (what follows the op byte). False when a field is malformed
// or bytes are left over; `m` is then unspecified and must not be used.
template <class M>
bool decodeMessage(std::string_view body, M& m, const DecodeLimits& limits = {}) {
    WireReader r(body, limits);
    MessageReader io(r);
    M::fields(m, io);
    return r.ok() && r.atEnd();
}

// A list of message types, walked at compile time by the dispatch tables and the fuzz targets.
template <class... M>
struct MessageList {
    template <class Fn>
    static constexpr void forEach(Fn&& fn) {
        (fn(static_cast<M*>(nullptr)), ...);
    }
};

}  // namespace hh::net
