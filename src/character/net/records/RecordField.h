#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/protocol/StreamCodec.h"

namespace hh::records {

// How one field of a streamed record travels.
enum class FieldKind : uint8_t {
    Bool,          // one bool slot
    Int,           // one 32-bit integer
    Enum,          // one 32-bit integer, a value of an enumeration with `enumCount` values
    Float,         // one float
    Float2,        // two floats
    Float3,        // three floats
    Centi2,        // two values in hundredths (smoothed by the reader anyway)
    Text,          // a string; a slot that holds none reads as empty
    NullableText,  // a string or null
};

constexpr size_t slotCount(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float2:
        case FieldKind::Centi2:
            return 2;
        case FieldKind::Float3:
            return 3;
        default:
            return 1;
    }
}

struct RecordField {
    std::string_view name;
    FieldKind kind;
    int32_t enumCount = 0;
    // The view setting that switches the field on (empty: always written) and its default.
    std::string_view switchedBy = {};
    bool onByDefault = true;
};

template <size_t N>
constexpr size_t slotCount(const std::array<RecordField, N>& fields) {
    size_t n = 0;
    for (const RecordField& f : fields) n += slotCount(f.kind);
    return n;
}

template <size_t N>
constexpr const RecordField* findField(const std::array<RecordField, N>& fields,
                                       std::string_view name) {
    for (const RecordField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// The default of a view setting that switches fields on.
template <size_t N>
constexpr bool switchDefault(const std::array<RecordField, N>& fields, std::string_view setting) {
    for (const RecordField& f : fields)
        if (f.switchedBy == setting) return f.onByDefault;
    return true;
}

// Readers of one field. Each always takes all of the field's slots, so the fields after it stay
// in step, and stores the value only when it is acceptable: floats must be finite and enum
// values in range, so no peer can put NaN or an unknown state into another player's copy.
// They return whether the value was taken.
bool readBool(net::StreamReader& in, bool& value);
bool readInt(net::StreamReader& in, int32_t& value);
bool readEnum(net::StreamReader& in, int32_t enumCount, int32_t& value);
bool readFloat(net::StreamReader& in, float& value);
bool readFloat2(net::StreamReader& in, net::Float2& value);
bool readFloat3(net::StreamReader& in, net::Float3& value);
// A string slot, or empty for anything else.
bool readText(net::StreamReader& in, std::string& value);
// A string slot, or nothing (null) for anything else.
bool readNullableText(net::StreamReader& in, std::optional<std::string>& value);

// The field's neutral value (false, 0, empty text, null), as a load generator writes the
// fields it does not vary.
void writeNeutral(net::StreamWriter& out, const RecordField& field);

}  // namespace hh::records
