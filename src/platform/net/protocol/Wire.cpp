#include "Wire.h"

#include <cstring>

namespace hh::net {

WireWriter& WireWriter::varint(uint64_t v) {
    while (v >= 0x80) {
        out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out_.push_back(static_cast<char>(v));
    return *this;
}

WireWriter& WireWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return *this;
}

WireWriter& WireWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

WireWriter& WireWriter::str(std::string_view s) {
    varint(s.size());
    out_.append(s);
    return *this;
}

uint8_t WireReader::u8() {
    if (!ok_ || pos_ >= data_.size()) {
        ok_ = false;
        return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
}

uint64_t WireReader::varint() {
    uint64_t result = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = u8();
        if (!ok_) return 0;
        result |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return result;
    }
    ok_ = false;
    return 0;
}

uint32_t WireReader::varint32() {
    uint64_t v = varint();
    if (v > UINT32_MAX) {
        ok_ = false;
        return 0;
    }
    return static_cast<uint32_t>(v);
}

uint32_t WireReader::u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
    return ok_ ? v : 0;
}

float WireReader::f32() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

std::string_view WireReader::bytes(size_t n) {
    if (!ok_ || n > data_.size() - pos_) {
        ok_ = false;
        return {};
    }
    auto s = data_.substr(pos_, n);
    pos_ += n;
    return s;
}

std::string WireReader::str(size_t maxLength) {
    uint64_t n = varint();
    if (n > maxLength) {
        ok_ = false;
        return {};
    }
    return std::string(bytes(static_cast<size_t>(n)));
}

Value WireReader::value() {
    if (!ok_) return {};
    auto v = decodeValue(data_, pos_, limits_);
    if (!v) {
        ok_ = false;
        return {};
    }
    return std::move(*v);
}

std::string_view WireReader::rest() {
    if (!ok_) return {};
    auto s = data_.substr(pos_);
    pos_ = data_.size();
    return s;
}

}  // namespace hh::net
