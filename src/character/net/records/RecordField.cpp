/*
 * Reads and writes single record fields, one function per field kind on the reading side and one
 * switch on the writing side. Each reader first takes the value from the stream and only then
 * judges it, so a rejected value costs its own field and nothing after it. The caller's variable
 * is changed only on success, and the return value tells which case occurred.
 */
#include "RecordField.h"

#include <cmath>

namespace hh::records {

bool readBool(net::StreamReader& in, bool& value) {
    value = in.readBool();
    return true;
}

bool readInt(net::StreamReader& in, int32_t& value) {
    value = in.readInt();
    return true;
}

bool readEnum(net::StreamReader& in, int32_t enumCount, int32_t& value) {
    // With an enumCount of 3 the values 0, 1 and 2 pass, while -1 and 3 return false and leave the
    // old value in place.
    int32_t v = in.readInt();
    if (v < 0 || v >= enumCount) return false;
    value = v;
    return true;
}

bool readFloat(net::StreamReader& in, float& value) {
    float v = in.readFloat();
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

bool readFloat2(net::StreamReader& in, net::Float2& value) {
    net::Float2 v = in.readVec2();
    // One bad component rejects the whole pair, so a new x is never combined with an old y.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    value = v;
    return true;
}

bool readFloat3(net::StreamReader& in, net::Float3& value) {
    net::Float3 v = in.readVec3();
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    value = v;
    return true;
}

bool readText(net::StreamReader& in, std::string& value) {
    auto s = in.readString();
    // A null slot overwrites the previous text with an empty one; it does not keep the old text.
    value = s ? std::move(*s) : std::string();
    return true;
}

bool readNullableText(net::StreamReader& in, std::optional<std::string>& value) {
    value = in.readString();
    return true;
}

// Writes as many slots as the field's kind takes when read, so a neutral field can stand in for a
// real one without shifting the record.
void writeNeutral(net::StreamWriter& out, const RecordField& field) {
    switch (field.kind) {
        case FieldKind::Bool:
            out.write(false);
            break;
        case FieldKind::Int:
        case FieldKind::Enum:
            out.write(int32_t{0});
            break;
        case FieldKind::Float:
            out.write(0.0f);
            break;
        case FieldKind::Float2:
            out.write(net::Float2{0, 0});
            break;
        case FieldKind::Float3:
            out.write(net::Float3{0, 0, 0});
            break;
        case FieldKind::Centi2:
            // Needs the hundredths form, as a Centi2 field does not travel as plain floats.
            out.writeCenti(net::Float2{0, 0});
            break;
        case FieldKind::Text:
            out.write("");
            break;
        case FieldKind::NullableText:
            out.writeNull();
            break;
    }
}

}  // namespace hh::records
