#include "StreamCodec.h"

#include <cmath>

#include "Wire.h"

namespace hh::net {

void StreamWriter::writeCenti(float f) {
    double scaled = std::isfinite(f) ? std::round(static_cast<double>(f) * 100.0) : 0.0;
    if (scaled > INT32_MAX || scaled < INT32_MIN) {
        write(f);  // out of the fixed-point range: exact float instead
        return;
    }
    push(StreamSlot::Kind::Centi, static_cast<int32_t>(scaled));
}

void StreamWriter::write(const std::optional<std::string>& s) {
    if (s)
        write(std::string_view(*s));
    else
        writeNull();
}

bool StreamReader::readBool() {
    const StreamSlot* s = next();
    return s && s->kind == StreamSlot::Kind::True;
}

int32_t StreamReader::readInt() {
    const StreamSlot* s = next();
    if (!s) return 0;
    if (s->kind == StreamSlot::Kind::Int) return s->i;
    if (s->kind == StreamSlot::Kind::Float && std::isfinite(s->f))
        return static_cast<int32_t>(s->f);
    return 0;
}

float StreamReader::readFloat() {
    const StreamSlot* s = next();
    if (!s) return 0;
    switch (s->kind) {
        case StreamSlot::Kind::Float:
            return s->f;
        case StreamSlot::Kind::Centi:
            return static_cast<float>(s->i / 100.0);
        case StreamSlot::Kind::Int:
            return static_cast<float>(s->i);
        default:
            return 0;
    }
}

std::optional<std::string> StreamReader::readString() {
    const StreamSlot* s = next();
    if (!s || s->kind != StreamSlot::Kind::String) return std::nullopt;
    return s->s;
}

namespace {

constexpr uint8_t kFullFlag = 1;
constexpr unsigned kGapEscape = 31;
constexpr size_t kMaxSlots = 4096;

void writeItem(WireWriter& w, size_t gap, const StreamSlot& s) {
    auto kind = static_cast<uint8_t>(s.kind);
    if (gap < kGapEscape) {
        w.u8(static_cast<uint8_t>(gap << 3 | kind));
    } else {
        w.u8(static_cast<uint8_t>(kGapEscape << 3 | kind));
        w.varint(gap);
    }
    switch (s.kind) {
        case StreamSlot::Kind::Int:
        case StreamSlot::Kind::Centi:
            w.zigzag(s.i);
            break;
        case StreamSlot::Kind::Float:
            w.f32(s.f);
            break;
        case StreamSlot::Kind::String:
            w.str(s.s);
            break;
        default:
            break;
    }
}

bool readItem(WireReader& r, size_t& gap, StreamSlot& s) {
    uint8_t head = r.u8();
    gap = head >> 3;
    if (gap == kGapEscape) gap = r.varint();
    uint8_t kind = head & 7;
    if (kind > static_cast<uint8_t>(StreamSlot::Kind::String)) return false;
    s = {};
    s.kind = static_cast<StreamSlot::Kind>(kind);
    switch (s.kind) {
        case StreamSlot::Kind::Int:
        case StreamSlot::Kind::Centi: {
            int64_t v = r.zigzag();
            if (v > INT32_MAX || v < INT32_MIN) return false;
            s.i = static_cast<int32_t>(v);
            break;
        }
        case StreamSlot::Kind::Float:
            s.f = r.f32();
            break;
        case StreamSlot::Kind::String:
            s.s = r.str();
            break;
        default:
            break;
    }
    return r.ok();
}

}  // namespace

void StreamEncoder::encode(const std::vector<StreamSlot>& slots, std::string& out, bool forceFull) {
    bool sameLayout = sentAny_ && slots.size() == previous_.size();
    bool full = forceFull || fullRequested_ || !sameLayout || ++sendsSinceFull_ >= kFullEvery;
    fullRequested_ = false;
    if (!sameLayout) {
        // A new layout starts from a full record; nothing is left to repeat.
        recent_.assign(slots.size(), 0);
    } else {
        for (size_t i = 0; i < slots.size(); ++i)
            if (!(slots[i] == previous_[i])) recent_[i] = kRepeatChanges;
    }
    // A change record leaves the slot count out: the receiver knows the layout.
    WireWriter w;
    w.u8(full ? kFullFlag : 0);
    if (full) w.varint(slots.size());
    size_t last = 0;
    bool first = true;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!full && recent_[i] == 0) continue;
        writeItem(w, first ? i : i - last - 1, slots[i]);
        last = i;
        first = false;
    }
    for (auto& r : recent_)
        if (r > 0) --r;
    if (full) sendsSinceFull_ = 0;
    previous_ = slots;
    sentAny_ = true;
    out.append(w.bytes());
}

bool StreamDecoder::decode(std::string_view record) {
    WireReader r(record);
    uint8_t flags = r.u8();
    bool full = flags & kFullFlag;
    uint64_t count = full ? r.varint() : slots_.size();
    if (!r.ok() || count > kMaxSlots || (flags & ~kFullFlag)) return false;
    if (!full && !hasState_) return false;
    std::vector<StreamSlot> next = full ? std::vector<StreamSlot>(count) : slots_;
    size_t index = 0;
    bool first = true;
    size_t seen = 0;
    while (!r.atEnd()) {
        size_t gap;
        StreamSlot s;
        if (!readItem(r, gap, s)) return false;
        index = first ? gap : index + 1 + gap;
        first = false;
        if (index >= count) return false;
        next[index] = std::move(s);
        ++seen;
    }
    if (full && seen != count) return false;
    slots_ = std::move(next);
    hasState_ = true;
    return true;
}

}  // namespace hh::net
