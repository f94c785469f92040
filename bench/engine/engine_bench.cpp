// Keys through the engine as the tools and tests drive it: a session, whose
// memory display runs the display check on every change.
#include <benchmark/benchmark.h>

#include <array>

#include "session.h"

namespace {

using enum calc::Key;

// One working session: entries with a comma, each operator, repeated "=",
// a digit over a shown result, "CE" and "Clear". The state stays bounded,
// so every repetition does the same work.
constexpr std::array<calc::Key, 26> kSequence = {
    One, Two, Virgule, Five, Plus, Three, Four, Resultat, Mult, Seven, Resultat, Resultat, Div,
    Three, Resultat, Moins, Eight, Resultat, Nine, Plus, One, Resultat, Zero, Resultat, CE, Efface,
};

void BM_EngineKeys(benchmark::State& state) {
    calc::Session session(',');
    for (auto _ : state) {
        for (const calc::Key key : kSequence) session.Press(key);
        benchmark::DoNotOptimize(session.Engine().Nombre1);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSequence.size()));
    state.counters["sequences_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineKeys);

}  // namespace
