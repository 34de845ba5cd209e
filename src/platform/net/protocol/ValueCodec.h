#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Value.h"

namespace hh::net {

// Bounds applied while decoding values from untrusted bytes.
struct DecodeLimits {
    size_t maxDepth = 8;
    size_t maxArray = 4096;
    size_t maxMap = 1024;
    size_t maxString = 1 << 20;
    size_t maxBytes = 1 << 20;
};

// MessagePack encoding of Value. Vectors and 64-bit integers travel as extension types so that
// every type survives the trip.
void encodeValue(const Value& value, std::string& out);
std::string encodeValue(const Value& value);
// The same bytes as encodeValue(Value(map)), without the copy.
void encodeMap(const Value::Map& map, std::string& out);

// Decodes one value starting at `offset` and advances it; nothing on malformed or oversized
// input (offset is then unspecified).
std::optional<Value> decodeValue(std::string_view data, size_t& offset,
                                 const DecodeLimits& limits = {});
std::optional<Value> decodeValue(std::string_view data, const DecodeLimits& limits = {});

}  // namespace hh::net
