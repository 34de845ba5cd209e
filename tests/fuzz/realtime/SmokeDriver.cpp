// Runs the fuzz target over seeded random mutations of valid packets, for a bounded number of
// inputs, where libFuzzer is not available (g++ builds and CI).
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../ByteMutation.h"
#include "platform/net/protocol/Batching.h"
#include "platform/net/protocol/Messages.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/protocol/Wire.h"

// Defined by the fuzz target this driver is linked with. The name and signature are libFuzzer's,
// so the same target runs under either driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Takes the number of inputs as an optional first argument. atoi turns text that is not a number
// into 0, which runs no input at all.
int main(int argc, char** argv) {
    int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
    using hh::net::Op;
    using hh::net::Value;
    using hh::net::WireWriter;
    std::vector<std::string> seeds;
    // The target expects framed packets, so each seed is framed too; a bare message would mostly
    // exercise the rejection of bad framing. SIZE_MAX keeps the message in one packet.
    auto framed = [](const std::string& message) {
        hh::net::PacketBuilder b(SIZE_MAX);
        b.append(message);
        return b.take().front();
    };
    // These hand-written seeds carry filled-in arguments, ids and maps, so mutations can reach
    // nested values that a default message leaves empty.
    seeds.push_back(framed(WireWriter(static_cast<uint8_t>(Op::Rpc))
                               .u8(2)
                               .varint(1001)
                               .str("TransferTexture")
                               .value(Value::stringArray({"abc", "def"}))
                               .take()));
    seeds.push_back(framed(WireWriter(static_cast<uint8_t>(Op::Instantiate))
                               .str("Zhadan")
                               .varint(1)
                               .varint(1001)
                               .f32(1)
                               .f32(2)
                               .f32(0)
                               .f32(0)
                               .u8(0)
                               .value(Value())
                               .take()));
    // Uses the same view id as the seeds above, 1001, which is also the view the client target
    // creates for itself.
    seeds.push_back(framed(WireWriter(static_cast<uint8_t>(Op::StreamBatch))
                               .zigzag(1001)
                               .varint(3)
                               .raw("\x01\x01\x03")
                               .take()));
    seeds.push_back(framed(WireWriter(static_cast<uint8_t>(Op::SetProperties))
                               .u8(0)
                               .value(Value::Map{{"黑名单", Value("x")}})
                               .take()));
    // Every message in its default form, from both sides.
    auto seedWith = [&](auto* message) {
        // The pointer is used for its type alone and never read; the message encoded here is a new
        // default one.
        seeds.push_back(framed(hh::net::encodeMessage(std::remove_pointer_t<decltype(message)>{})));
    };
    hh::net::msg::ToServer::forEach(seedWith);
    hh::net::msg::ToClient::forEach(seedWith);
    // A fixed seed, used with plain remainders instead of library distributions, gives the same
    // inputs on every run and platform, so a crash comes back with the same iteration count.
    std::mt19937 random(12345);
    for (int i = 0; i < iterations; ++i) {
        // A copy, so the damage does not build up in the seed: each input is one mutation away
        // from a valid packet.
        std::string input = seeds[random() % seeds.size()];
        input = hh::test::mutateBytes(random, std::move(input));
        // Mutation can cut the input down to nothing, so the target must accept size 0 as well.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    // Reached only when no input brought the process down, so the exit code 0 is the verdict of
    // the run.
    std::printf("%d inputs decoded without a crash\n", iterations);
    return 0;
}
