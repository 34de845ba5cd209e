#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace hh::net {

// One value of an object's state stream, in the order its components wrote it.
struct StreamSlot {
    enum class Kind : uint8_t { Null, False, True, Int, Float, Centi, String };
    Kind kind = Kind::Null;
    int32_t i = 0;  // Int; Centi holds the value in hundredths
    float f = 0;
    std::string s;
    bool operator==(const StreamSlot&) const = default;
};

// What the owner's components write at a send tick.
class StreamWriter {
  public:
    void write(bool b) { push(b ? StreamSlot::Kind::True : StreamSlot::Kind::False); }
    void write(int32_t i) { push(StreamSlot::Kind::Int, i); }
    void write(float f) { push(StreamSlot::Kind::Float, 0, f); }
    // Hundredths are plenty for positions and velocities that the reader smooths anyway, and
    // they travel in two or three bytes instead of four.
    void writeCenti(float f);
    void write(std::string_view s) { push(StreamSlot::Kind::String, 0, 0, s); }
    void write(const char* s) { write(std::string_view(s)); }
    void write(const std::optional<std::string>& s);  // nothing: a null slot
    void writeNull() { push(StreamSlot::Kind::Null); }
    void write(Float2 v) { write(v.x), write(v.y); }
    void write(Float3 v) { write(v.x), write(v.y), write(v.z); }
    void writeCenti(Float2 v) { writeCenti(v.x), writeCenti(v.y); }

    const std::vector<StreamSlot>& slots() const { return slots_; }
    std::vector<StreamSlot>& slots() { return slots_; }
    void clear() { slots_.clear(); }

  private:
    void push(StreamSlot::Kind kind, int32_t i = 0, float f = 0, std::string_view s = {}) {
        StreamSlot& slot = slots_.emplace_back();
        slot.kind = kind;
        slot.i = i;
        slot.f = f;
        slot.s = s;
    }
    std::vector<StreamSlot> slots_;
};

// What a remote copy's components read, in the same order. A slot of another kind reads as
// the type's zero (a string slot as null); reading past the end does the same.
class StreamReader {
  public:
    explicit StreamReader(const std::vector<StreamSlot>& slots) : slots_(slots) {}
    bool readBool();
    int32_t readInt();
    float readFloat();
    std::optional<std::string> readString();
    Float2 readVec2() { return {readFloat(), readFloat()}; }
    Float3 readVec3() { return {readFloat(), readFloat(), readFloat()}; }
    size_t remaining() const { return pos_ < slots_.size() ? slots_.size() - pos_ : 0; }

  private:
    const StreamSlot* next() { return pos_ < slots_.size() ? &slots_[pos_++] : nullptr; }
    const std::vector<StreamSlot>& slots_;
    size_t pos_ = 0;
};

// Sender side, one per streamed object. A record carries only slots that changed in the last
// few sends (so one lost datagram costs nothing) and a full record now and then, and whenever
// the layout changes, so a receiver that missed more recovers within a few seconds.
//
// While the same slots keep changing (a character walking), the record names them once: the
// first kRepeatChanges records of such a run, the ones after a full record (a newcomer's
// first) and every kNameRunEvery-th carry each slot's position and kind and the run's number;
// the others say only "run n" and carry the bare values, in the same order. A receiver that
// missed the records naming the run ignores its bare records until the run is named again:
// they are never read against the wrong slots.
class StreamEncoder {
  public:
    static constexpr int kRepeatChanges = 3;
    // Receivers that join are served a full record at once (requestFull), so the periodic
    // one only bounds how long a receiver that lost several records in a row stays stale.
    static constexpr int kFullEvery = 50;
    static constexpr int kNameRunEvery = 10;

    // Appends the record for `slots` to `out`.
    void encode(const std::vector<StreamSlot>& slots, std::string& out, bool forceFull = false);
    void reset() {
        previous_.clear(), recent_.clear(), run_.clear();
        sendsSinceFull_ = 0, runSends_ = 0, sinceNamed_ = 0, sentAny_ = false;
    }
    void requestFull() { fullRequested_ = true; }

  private:
    std::vector<StreamSlot> previous_;
    std::vector<uint8_t> recent_;
    std::vector<uint32_t> run_;  // slot index << 8 | wire class of the current run
    std::vector<uint32_t> active_;
    uint8_t runNumber_ = 0;
    int runSends_ = 0;  // records that named the current run
    int sinceNamed_ = 0;
    int sendsSinceFull_ = 0;
    bool sentAny_ = false;
    bool fullRequested_ = false;
};

// Receiver side, one per remote copy. Keeps the last known value of every slot.
class StreamDecoder {
  public:
    // False when the record is malformed or is a change record this copy cannot apply yet.
    bool decode(std::string_view record);
    const std::vector<StreamSlot>& slots() const { return slots_; }
    bool hasState() const { return hasState_; }

  private:
    std::vector<StreamSlot> slots_;
    std::vector<std::pair<uint32_t, StreamSlot>> pending_;
    std::vector<uint32_t> run_, named_;
    int runNumber_ = -1;  // none known
    bool hasState_ = false;
};

}  // namespace hh::net
