#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Value.h"
#include "ValueCodec.h"

namespace hh::net {

// Builds one message: a few fixed fields in varint form, then values.
class WireWriter {
  public:
    WireWriter() = default;
    explicit WireWriter(uint8_t op) { u8(op); }

    WireWriter& u8(uint8_t v) {
        out_.push_back(static_cast<char>(v));
        return *this;
    }
    WireWriter& varint(uint64_t v);
    WireWriter& zigzag(int64_t v) {
        return varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    WireWriter& u32(uint32_t v);
    WireWriter& f32(float v);
    WireWriter& str(std::string_view s);
    WireWriter& value(const Value& v) {
        encodeValue(v, out_);
        return *this;
    }
    WireWriter& map(const Value::Map& m) {
        encodeMap(m, out_);
        return *this;
    }
    WireWriter& raw(std::string_view bytes) {
        out_.append(bytes);
        return *this;
    }

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }
    size_t size() const { return out_.size(); }

  private:
    std::string out_;
};

// Reads one message. Every read checks bounds; after the first failure `ok()` stays false and
// reads return zeros, so decoders check once at the end.
class WireReader {
  public:
    explicit WireReader(std::string_view data, const DecodeLimits& limits = {})
        : data_(data), limits_(limits) {}

    uint8_t u8();
    uint64_t varint();
    int64_t zigzag() {
        uint64_t v = varint();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    uint32_t varint32();  // fails on values above 32 bits
    uint32_t u32();
    float f32();
    std::string str(size_t maxLength = 1 << 16);
    Value value();
    std::string_view rest();
    // The bytes read since `position`.
    std::string_view since(size_t position) const {
        return position <= pos_ ? data_.substr(position, pos_ - position) : std::string_view{};
    }
    std::string_view bytes(size_t n);

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == data_.size(); }
    size_t remaining() const { return data_.size() - pos_; }
    size_t position() const { return pos_; }
    void fail() { ok_ = false; }

  private:
    std::string_view data_;
    DecodeLimits limits_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace hh::net
