/*
 * Packs a list of typed slots into small records and rebuilds the list on the other side.
 * StreamWriter fills the slots, StreamEncoder writes either a full record or the recently changed
 * slots, StreamDecoder merges a record into its copy, and StreamReader hands the values out in
 * order. Changed slots are sent as absolute values and repeated for several sends, so a lost
 * record is made up for by the next. When the same slots keep changing, both sides remember that
 * set as a numbered run and the encoder sends its values without indexes or kinds.
 */
#include "StreamCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Wire.h"

namespace hh::net {

void StreamWriter::writeCenti(float f) {
    // Rounds to hundredths, 1.234 to 123; NaN and infinity become 0.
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

// Uses up a slot whatever its kind, as the other reads do, so reads must follow the order of the
// writes. A missing slot or another kind gives false.
bool StreamReader::readBool() {
    const StreamSlot* s = next();
    return s && s->kind == StreamSlot::Kind::True;
}

int32_t StreamReader::readInt() {
    const StreamSlot* s = next();
    if (!s) return 0;
    if (s->kind == StreamSlot::Kind::Int) return s->i;
    // The fraction is cut off toward zero: 2.9 gives 2.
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
            // Divides in double and rounds to float once: 123 gives 1.23f.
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

// Record head: bit 0 full record, bit 1 bare values of a run, bits 2-7 the run number.
constexpr uint8_t kFullFlag = 1;
constexpr uint8_t kBareFlag = 2;
constexpr unsigned kRunShift = 2;
// Six bits, so run numbers go from 0 to 63 and then start again.
constexpr uint8_t kRunMask = 63;
// A gap has five bits in the item head; 31 means that the real gap follows as a varint.
constexpr unsigned kGapEscape = 31;
// Limits what a full record can make the decoder allocate, since absent slots cost no bytes and
// the count cannot be checked against the record's size.
constexpr size_t kMaxSlots = 4096;

// Item kinds on the wire: the slot kinds, plus a float that is exactly a number of hundredths
// (zero, most of all), which travels as a small integer and reads back as the same float.
enum WireKind : uint8_t {
    // The first seven values must match StreamSlot::Kind, because the code casts between the two.
    // With kWireFloatCenti the three kind bits of an item head are used up.
    kWireNull = 0,
    kWireFalse,
    kWireTrue,
    kWireInt,
    kWireFloat,
    kWireCenti,
    kWireString,
    kWireFloatCenti,
};

// Both the encoder's test and the decoder go through this function, which is what makes the round
// trip exact.
float centiToFloat(int32_t c) {
    return static_cast<float>(static_cast<double>(c) / 100.0);
}

// Picks the wire form of a slot and sets `number` to the integer to send. 1.5f scales to 150,
// which converts back to the same bits, so it goes as kWireFloatCenti; a third scales to 33, comes
// back as 0.33 and stays a plain float.
uint8_t wireKind(const StreamSlot& s, int32_t& number) {
    number = s.i;
    if (s.kind != StreamSlot::Kind::Float) return static_cast<uint8_t>(s.kind);
    if (!std::isfinite(s.f)) return kWireFloat;
    double scaled = std::round(static_cast<double>(s.f) * 100.0);
    if (scaled > INT32_MAX || scaled < INT32_MIN) return kWireFloat;
    number = static_cast<int32_t>(scaled);
    float back = centiToFloat(number);
    // Compares bits, not values, so -0.0 stays a plain float instead of losing its sign.
    return std::memcmp(&back, &s.f, sizeof back) == 0 ? kWireFloatCenti : kWireFloat;
}

bool readsAsZero(const StreamSlot& s) {
    switch (s.kind) {
        case StreamSlot::Kind::Null:
        case StreamSlot::Kind::False:
            return true;
        case StreamSlot::Kind::Int:
        case StreamSlot::Kind::Centi:
            return s.i == 0;
        case StreamSlot::Kind::Float: {
            // Tests the bits so that -0.0 is still sent; an absent slot would read as +0.0.
            uint32_t bits;
            std::memcpy(&bits, &s.f, sizeof bits);
            return bits == 0;
        }
        default:
            return false;
    }
}

// Kinds that a run's bare value can take without naming the kind again.
uint8_t wireClass(uint8_t kind) {
    // False and true share one class, null and string another, so a slot switching within its pair
    // does not force a new run.
    switch (kind) {
        case kWireTrue:
            return kWireFalse;
        case kWireNull:
            return kWireString;
        default:
            return kind;
    }
}

void writeValue(WireWriter& w, uint8_t kind, int32_t number, const StreamSlot& s) {
    switch (kind) {
        case kWireInt:
        case kWireCenti:
        case kWireFloatCenti:
            w.zigzag(number);
            break;
        case kWireFloat:
            w.f32(s.f);
            break;
        case kWireString:
            w.str(s.s);
            break;
        // Null, false and true are complete with their kind and have no value bytes.
        default:
            break;
    }
}

void writeItem(WireWriter& w, size_t gap, const StreamSlot& s) {
    int32_t number;
    uint8_t kind = wireKind(s, number);
    if (gap < kGapEscape) {
        // Gap 2 with kind 3 gives 2 << 3 | 3 = 19.
        w.u8(static_cast<uint8_t>(gap << 3 | kind));
    } else {
        w.u8(static_cast<uint8_t>(kGapEscape << 3 | kind));
        w.varint(gap);
    }
    writeValue(w, kind, number, s);
}

void writeBare(WireWriter& w, const StreamSlot& s) {
    int32_t number;
    uint8_t kind = wireKind(s, number);
    switch (kind) {
        case kWireFalse:
        case kWireTrue:
            w.u8(kind == kWireTrue);
            break;
        case kWireNull:
            w.varint(0);
            break;
        case kWireString:
            // The length is sent plus one, which keeps null (0) apart from an empty string (1).
            w.varint(s.s.size() + 1);
            w.raw(s.s);
            break;
        default:
            writeValue(w, kind, number, s);
            break;
    }
}

bool readNumber(WireReader& r, int32_t& out) {
    int64_t v = r.zigzag();
    // The varint can hold 64 bits; values outside 32 are refused rather than cut.
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = static_cast<int32_t>(v);
    return r.ok();
}

// Reads the value of a slot of wire kind `kind` into `s`.
bool readValue(WireReader& r, uint8_t kind, StreamSlot& s) {
    // Clears leftovers, so fields the kind does not use keep their defaults.
    s = {};
    switch (kind) {
        case kWireInt:
        case kWireCenti:
            s.kind = static_cast<StreamSlot::Kind>(kind);
            return readNumber(r, s.i);
        case kWireFloatCenti: {
            int32_t c;
            if (!readNumber(r, c)) return false;
            s.kind = StreamSlot::Kind::Float;
            s.f = centiToFloat(c);
            return true;
        }
        case kWireFloat:
            s.kind = StreamSlot::Kind::Float;
            s.f = r.f32();
            break;
        case kWireString:
            s.kind = StreamSlot::Kind::String;
            s.s = r.str();
            break;
        case kWireNull:
        case kWireFalse:
        case kWireTrue:
            s.kind = static_cast<StreamSlot::Kind>(kind);
            break;
        default:
            return false;
    }
    return r.ok();
}

bool readItem(WireReader& r, size_t& gap, uint8_t& kind, StreamSlot& s) {
    uint8_t head = r.u8();
    gap = head >> 3;
    if (gap == kGapEscape) gap = r.varint();
    kind = head & 7;
    return r.ok() && readValue(r, kind, s);
}

bool readBare(WireReader& r, uint8_t wireClassOf, StreamSlot& s) {
    switch (wireClassOf) {
        case kWireFalse: {
            uint8_t b = r.u8();
            // The class covers false and true, so a byte other than 0 or 1 is malformed.
            if (b > 1) return false;
            s = {};
            s.kind = b ? StreamSlot::Kind::True : StreamSlot::Kind::False;
            return r.ok();
        }
        case kWireString: {
            uint64_t n = r.varint();
            s = {};
            if (!r.ok() || n == 0) return r.ok();
            // Undoes the plus one of writeBare and checks the length before copying.
            if (n - 1 > (1 << 16)) return false;
            s.kind = StreamSlot::Kind::String;
            s.s = std::string(r.bytes(static_cast<size_t>(n - 1)));
            return r.ok();
        }
        default:
            return readValue(r, wireClassOf, s);
    }
}

// Reads gap-coded items up to the end of the record into `out`; false on a bad item or an
// index at or past `count`.
bool readItems(WireReader& r, size_t count, std::vector<std::pair<uint32_t, StreamSlot>>& out,
               std::vector<uint32_t>* run) {
    size_t index = 0;
    bool first = true;
    // Items have no count, so the caller must pass exactly one record.
    while (!r.atEnd()) {
        size_t gap;
        uint8_t kind;
        StreamSlot s;
        if (!readItem(r, gap, kind, s)) return false;
        // Gaps count the skipped slots: items at 2 and 5 are coded as 2 and 5 - 2 - 1 = 2.
        index = first ? gap : index + 1 + gap;
        first = false;
        if (index >= count) return false;
        // A run entry packs the slot index above an 8-bit wire class, the same form as the
        // encoder's active_, so both sides hold equal runs.
        if (run) run->push_back(static_cast<uint32_t>(index) << 8 | wireClass(kind));
        out.emplace_back(static_cast<uint32_t>(index), std::move(s));
    }
    return true;
}

}  // namespace

// Appends one record for `slots` to `out`. Call it once per send, since each call uses up one
// repeat of every recent change.
void StreamEncoder::encode(const std::vector<StreamSlot>& slots, std::string& out, bool forceFull) {
    bool sameLayout = sentAny_ && slots.size() == previous_.size();
    // The counter comes last, so it advances just when nothing else forces a full record.
    bool full = forceFull || fullRequested_ || !sameLayout || ++sendsSinceFull_ >= kFullEvery;
    fullRequested_ = false;
    if (!sameLayout) {
        // A new layout starts from a full record; nothing is left to repeat.
        recent_.assign(slots.size(), 0);
        previous_ = slots;
        run_.clear();
        runSends_ = 0;
    } else {
        for (size_t i = 0; i < slots.size(); ++i)
            if (!(slots[i] == previous_[i])) {
                // Restarts the countdown, so the slot goes into this record and the following
                // ones, kRepeatChanges in total, full records included.
                recent_[i] = kRepeatChanges;
                previous_[i] = slots[i];
            }
    }
    WireWriter w;
    if (full) {
        // Slots that read as zero (false, 0, +0.0, null) are left out: an absent slot reads
        // the same through StreamReader.
        w.u8(kFullFlag).varint(slots.size());
        size_t last = 0;
        bool first = true;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (readsAsZero(slots[i])) continue;
            writeItem(w, first ? i : i - last - 1, slots[i]);
            last = i;
            first = false;
        }
        sendsSinceFull_ = 0;
        // A full record does not carry the run, so it has to be named again before bare values
        // make sense.
        runSends_ = 0;  // whoever starts from this record learns the run next
    } else {
        active_.clear();
        int32_t number;
        for (size_t i = 0; i < slots.size(); ++i)
            if (recent_[i] > 0)
                active_.push_back(static_cast<uint32_t>(i) << 8 |
                                  wireClass(wireKind(slots[i], number)));
        // Bare values need an unchanged run that has been named kRepeatChanges times. Every so
        // often it is named again, so a receiver that missed those records can catch up.
        if (active_ == run_ && runSends_ >= kRepeatChanges && ++sinceNamed_ < kNameRunEvery) {
            w.u8(static_cast<uint8_t>(runNumber_ << kRunShift | kBareFlag));
            for (uint32_t e : run_) writeBare(w, slots[e >> 8]);
        } else {
            sinceNamed_ = 0;
            if (active_ != run_) {
                run_ = active_;
                // A new number makes a receiver still holding the old run refuse the bare values
                // instead of putting them in the wrong slots.
                runNumber_ = static_cast<uint8_t>((runNumber_ + 1) & kRunMask);
                runSends_ = 0;
            }
            ++runSends_;
            // A change record leaves the slot count out: the receiver knows the layout.
            w.u8(static_cast<uint8_t>(runNumber_ << kRunShift));
            size_t last = 0;
            bool first = true;
            for (uint32_t e : run_) {
                size_t i = e >> 8;
                writeItem(w, first ? i : i - last - 1, slots[i]);
                last = i;
                first = false;
            }
        }
    }
    // Counts this send off after writing; doing it earlier would cost each change one repeat.
    for (auto& r : recent_)
        if (r > 0) --r;
    sentAny_ = true;
    out.append(w.bytes());
}

// Applies one record to slots_. Values are collected in pending_ first, so a false return leaves
// the slots and the run as they were.
bool StreamDecoder::decode(std::string_view record) {
    WireReader r(record);
    uint8_t head = r.u8();
    if (!r.ok()) return false;
    bool full = head & kFullFlag;
    bool bare = head & kBareFlag;
    int run = head >> kRunShift;
    pending_.clear();
    if (full) {
        // The encoder writes a full record's head as exactly 1, so other bits mean a malformed
        // record.
        if (bare || run != 0) return false;
        uint64_t count = r.varint();
        if (!r.ok() || count > kMaxSlots) return false;
        if (!readItems(r, count, pending_, nullptr)) return false;
        // Resets every slot first, because the ones left out of a full record read as zero.
        slots_.assign(count, StreamSlot{});
        for (auto& [i, s] : pending_) slots_[i] = std::move(s);
        hasState_ = true;
        return true;
    }
    // Change records do not carry the slot count, so they mean nothing until a full record has
    // arrived.
    if (!hasState_) return false;
    if (bare) {
        // Bare values are read against the run they belong to, or not at all.
        if (run != runNumber_) return false;
        for (uint32_t e : run_) {
            StreamSlot s;
            // The index needs checking again: a full record with fewer slots may have come after
            // the run was named.
            if ((e >> 8) >= slots_.size() || !readBare(r, static_cast<uint8_t>(e & 0xff), s))
                return false;
            pending_.emplace_back(e >> 8, std::move(s));
        }
        if (!r.atEnd()) return false;
    } else {
        named_.clear();
        // Collects the new run in named_ and swaps it in after the whole record has parsed, so a
        // bad record cannot spoil the current run.
        if (!readItems(r, slots_.size(), pending_, &named_)) return false;
        run_.swap(named_);
        runNumber_ = run;
    }
    for (auto& [i, s] : pending_) slots_[i] = std::move(s);
    return true;
}

}  // namespace hh::net
