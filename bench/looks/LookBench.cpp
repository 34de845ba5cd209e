// Encoding a look as its owner sends it (fit, sample to 120 x 100, PNG, Base64, pieces) and
// decoding one as a receiver does (checks, Base64, PNG, enlarged to 360 x 300); importing the
// largest PNG picture the workshop takes (4096 x 4096) for its stamp tool.
#include <benchmark/benchmark.h>

#include "platform/image/LookCodec.h"
#include "platform/image/PictureImport.h"
#include "platform/image/Png.h"

namespace {

hh::Image painting(int w, int h) {
    hh::Image image(w, h, {240, 240, 240, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 9 + y / 7) % 3 == 0)
                image.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255});
    return image;
}

void BM_EncodeLook(benchmark::State& state) {
    hh::Image file = painting(360, 300);
    size_t chars = 0;
    for (auto _ : state) {
        auto pieces = hh::looks::encodeForSending(hh::looks::fitToShownSize(file));
        chars = 0;
        for (auto& p : pieces) chars += p.size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["text_chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_EncodeLook)->Unit(benchmark::kMillisecond);

void BM_DecodeLook(benchmark::State& state) {
    auto pieces = hh::looks::encodeForSending(painting(360, 300));
    for (auto _ : state) {
        auto picture = hh::looks::Base64ToTexture2d(pieces);
        auto shown =
            hh::looks::ScaleTextureold(*picture, hh::looks::kMaxWidth, hh::looks::kMaxHeight);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_DecodeLook)->Unit(benchmark::kMillisecond);

void BM_ImportLargestPng(benchmark::State& state) {
    std::vector<uint8_t> png = hh::encodePng(painting(4096, 4096));
    for (auto _ : state) {
        auto imported = hh::importPicture(png, hh::looks::kMaxWidth, hh::looks::kMaxHeight);
        benchmark::DoNotOptimize(imported);
    }
    state.counters["file_kb"] = static_cast<double>(png.size()) / 1024;
}
BENCHMARK(BM_ImportLargestPng)->Unit(benchmark::kMillisecond);

}  // namespace
