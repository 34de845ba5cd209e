// Encoding and decoding a walking character's stream record, with the bytes it costs.
#include <benchmark/benchmark.h>

#include "WalkingCharacter.h"
#include "platform/net/protocol/StreamCodec.h"
#include "platform/net/protocol/StreamFraming.h"

namespace {

using namespace hh::net;

// A thousand send ticks, as the sender's components write them.
std::vector<std::vector<StreamSlot>> walkingTicks() {
    std::vector<std::vector<StreamSlot>> ticks;
    for (uint64_t t = 1; t <= 1000; ++t) {
        // A fresh writer for each tick keeps its entry down to that tick's slots; one shared
        // writer would carry earlier ticks along.
        StreamWriter w;
        hh::bots::writeWalkingCharacter(w, t, 0.37);
        ticks.push_back(w.slots());
    }
    return ticks;
}

// A bot's two characters per tick, framed in one batch as the client frames them.
void BM_EncodeWalkingCharacter(benchmark::State& state) {
    auto ticks = walkingTicks();
    // One encoder per character, kept across iterations, so each sees a single character's ticks
    // in order.
    StreamEncoder encoders[2];
    std::string record, batch;
    size_t i = 0, bytes = 0, records = 0;
    for (auto _ : state) {
        batch.clear();
        StreamRecordAppender framing;
        for (uint32_t v = 0; v < 2; ++v) {
            record.clear();
            // The second character runs seven ticks ahead, so the two never encode the same tick
            // in one batch. The index wraps: at i = 998 it takes tick entry 1005 % 1000 = 5.
            encoders[v].encode(ticks[(i + v * 7) % ticks.size()], record);
            bytes += framing.append(batch, 1001 + v, record);
            ++records;
        }
        benchmark::DoNotOptimize(batch.data());
        i = (i + 1) % ticks.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(records));
    // Each iteration adds two records, so this is the cost of one character in one tick, not of
    // the whole batch.
    state.counters["bytes_per_tick"] = static_cast<double>(bytes) / static_cast<double>(records);
}
BENCHMARK(BM_EncodeWalkingCharacter);

void BM_DecodeWalkingCharacter(benchmark::State& state) {
    auto ticks = walkingTicks();
    StreamEncoder encoder;
    std::vector<std::string> records;
    for (const auto& t : ticks) {
        std::string r;
        encoder.encode(t, r);
        records.push_back(std::move(r));
    }
    StreamDecoder decoder;
    // The fresh encoder's first record is decoded once, outside the timing. The loop then runs
    // from 1 to 999 and returns to 1, so record 0 is not decoded again.
    decoder.decode(records[0]);
    size_t i = 1, failed = 0;
    for (auto _ : state) {
        // Failures are counted rather than stopping the run, and show up in the "failed" counter.
        failed += !decoder.decode(records[i]);
        StreamReader reader(decoder.slots());
        while (reader.remaining() > 0) benchmark::DoNotOptimize(reader.readFloat());
        i = i + 1 < records.size() ? i + 1 : 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_DecodeWalkingCharacter);

}  // namespace
