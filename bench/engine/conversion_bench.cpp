// Our two conversions and the C library's nearest equivalents, one call per
// iteration, cycling through the same fixed inputs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench_inputs.h"
#include "number_to_text.h"
#include "text_to_number.h"

namespace {

void BM_TexteVersNombre(benchmark::State& state) {
    // Fetched before the loop, so that building the list is not timed.
    const auto& texts = bench::DisplayTexts();
    // Works only for a power of two: 4096 texts give the mask 4095, and index 4095 is followed by
    // 0 without a division.
    const std::size_t mask = texts.size() - 1;
    std::size_t i = 0;
    for (auto _ : state) {
        // The result is not used otherwise, so the compiler could drop the call.
        benchmark::DoNotOptimize(calc::TexteVersNombre(texts[i], '.'));
        i = (i + 1) & mask;
    }
}
BENCHMARK(BM_TexteVersNombre);

void BM_strtold(benchmark::State& state) {
    const auto& texts = bench::DisplayTexts();
    const std::size_t mask = texts.size() - 1;
    std::size_t i = 0;
    for (auto _ : state) {
        // strtold takes its decimal separator from the C locale, which is "." unless the program
        // sets another.
        benchmark::DoNotOptimize(std::strtold(texts[i].c_str(), nullptr));
        i = (i + 1) & mask;
    }
}
BENCHMARK(BM_strtold);

void BM_NombreVersTexte(benchmark::State& state) {
    const auto& values = bench::ResultValues();
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    char out[calc::kMaxTextSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::NombreVersTexte(values[i], '.', out));
        // Makes the compiler assume that out is read, so the characters must really be written.
        benchmark::ClobberMemory();
        i = (i + 1) & mask;
    }
}
BENCHMARK(BM_NombreVersTexte);

void BM_snprintf_Lg15(benchmark::State& state) {
    // The same values in the same order as for BM_NombreVersTexte.
    const auto& values = bench::ResultValuesLongDouble();
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    char out[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.15Lg", values[i]));
        benchmark::ClobberMemory();
        i = (i + 1) & mask;
    }
}
BENCHMARK(BM_snprintf_Lg15);

}  // namespace
