// The conversion must cost the same per byte however long the text: a valid
// long number and an invalid one (read to its end, then quoted whole in the
// error) at 1 KB, 100 KB and 1 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "exceptions.h"
#include "text_to_number.h"

namespace {

// Leading zeros, then 19 significant digits and a fraction: the value stays
// in range however long the text is.
std::string ValidText(std::size_t size) {
    const std::string tail = "1234567890123456789,125";
    return std::string(size - tail.size(), '0') + tail;
}

// Digits all the way (the accumulation overflows the extended range along
// the way) and a letter at the end.
std::string InvalidText(std::size_t size) {
    std::string text;
    text.reserve(size);
    while (text.size() + 1 < size) text += static_cast<char>('0' + text.size() % 10);
    text += 'x';
    return text;
}

// The summary after the run turns this into ns per byte for each size.
void Report(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_LongText_Valid(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text = ValidText(size);
    for (auto _ : state) benchmark::DoNotOptimize(calc::TexteVersNombre(text, ','));
    Report(state, size);
}

void BM_LongText_Invalid(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text = InvalidText(size);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(calc::TexteVersNombre(text, ','));
            state.SkipWithError("an invalid text converted");
            break;
        } catch (const calc::EConvertError& e) {
            benchmark::DoNotOptimize(e.Message().size());
        }
    }
    Report(state, size);
}

BENCHMARK(BM_LongText_Valid)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);
BENCHMARK(BM_LongText_Invalid)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20);

}  // namespace
