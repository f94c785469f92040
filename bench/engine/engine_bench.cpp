// Keys through the engine as the window drives it: a MemoryDisplay whose
// change handler runs the display check.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "calculatrice.h"
#include "display_text.h"

namespace {

// One working session: entries with a comma, each operator, repeated "=",
// a digit over a shown result, "CE" and "Clear". The state stays bounded,
// so every repetition does the same work.
constexpr std::array<std::string_view, 26> kSequence = {
    "1", "2", ",", "5", "+", "3", "4", "=", "x", "7", "=", "=", "/",
    "3", "=", "-", "8", "=", "9", "+", "1", "=", "0", "=", "CE", "Clear",
};

void Press(calc::Calculatrice& engine, std::string_view key) {
    if (key == "=") {
        engine.ToucheResultat();
    } else if (key == "CE") {
        engine.ToucheCE();
    } else if (key == "Clear") {
        engine.ToucheEfface();
    } else if ((key[0] >= '0' && key[0] <= '9') || key[0] == ',') {
        engine.ToucheChiffre(key[0]);
    } else {
        engine.ToucheOperateur(key);
    }
}

void BM_EngineKeys(benchmark::State& state) {
    calc::MemoryDisplay display;
    const char separateur = ',';
    calc::Calculatrice engine(display, separateur);
    display.SetChangeHandler([&engine] { engine.EditChiffresChange(); });
    for (auto _ : state) {
        for (std::string_view key : kSequence) Press(engine, key);
        benchmark::DoNotOptimize(engine.Nombre1);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSequence.size()));
    state.counters["sequences_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineKeys);

}  // namespace
