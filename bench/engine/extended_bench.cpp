// The extended type's + - x / against the x87 doing the same work on the same
// operands (long double on x86-64), one operation per iteration, then a
// summary: ns per operation and ours over the x87's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "summary_reporter.h"

namespace {

using calc::Extended;

constexpr std::size_t kPaires = 4096;  // a power of two

// Operands the engine meets: doubles typed or computed (magnitudes 1e-20 to
// 1e20), and extended results of earlier operations; normal values only.
struct Operandes {
    std::vector<Extended> a, b;
    std::vector<long double> x, y;
};

const Operandes& LesOperandes() {
    static const Operandes operandes = [] {
        Operandes o;
        std::mt19937_64 alea(2026);
        auto un = [&]() -> Extended {
            const int e = static_cast<int>(alea() % 134) - 67;
            const bool negatif = (alea() & 1) != 0;
            if (alea() % 2) {
                std::uint64_t bits = (alea() & 0x000FFFFFFFFFFFFF) | (static_cast<std::uint64_t>(1023 + e) << 52);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return negatif ? -Extended(d) : Extended(d);
            }
            return Extended::Champs(negatif, static_cast<std::uint16_t>(Extended::kBiais + e), alea() | Extended::kBitEntier);
        };
        for (std::size_t i = 0; i < kPaires; ++i) {
            o.a.push_back(un());
            o.b.push_back(un());
        }
#if defined(__x86_64__)
        auto enLongDouble = [](Extended v) {
            unsigned char octets[sizeof(long double)] = {};
            const std::uint64_t sig = v.Significande();
            const auto se = static_cast<std::uint16_t>(v.Exposant() | (v.Negatif() ? 0x8000 : 0));
            std::memcpy(octets, &sig, 8);
            std::memcpy(octets + 8, &se, 2);
            long double r;
            std::memcpy(&r, octets, sizeof r);
            return r;
        };
        for (std::size_t i = 0; i < kPaires; ++i) {
            o.x.push_back(enLongDouble(o.a[i]));
            o.y.push_back(enLongDouble(o.b[i]));
        }
#endif
        return o;
    }();
    return operandes;
}

template <calc::Resultat (*Operation)(Extended, Extended)>
void Type(benchmark::State& state) {
    const Operandes& o = LesOperandes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Operation(o.a[i], o.b[i]));
        i = (i + 1) & (kPaires - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Type<calc::Additionner>)->Name("BM_Extended_Plus");
BENCHMARK(Type<calc::Soustraire>)->Name("BM_Extended_Moins");
BENCHMARK(Type<calc::Multiplier>)->Name("BM_Extended_Fois");
BENCHMARK(Type<calc::Diviser>)->Name("BM_Extended_Divise");

#if defined(__x86_64__)
template <typename Op>
void X87(benchmark::State& state) {
    const Operandes& o = LesOperandes();
    std::size_t i = 0;
    for (auto _ : state) {
        long double r = Op{}(o.x[i], o.y[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kPaires - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
struct Plus { long double operator()(long double a, long double b) const { return a + b; } };
struct Moins { long double operator()(long double a, long double b) const { return a - b; } };
struct Fois { long double operator()(long double a, long double b) const { return a * b; } };
struct Divise { long double operator()(long double a, long double b) const { return a / b; } };
BENCHMARK(X87<Plus>)->Name("BM_x87_Plus");
BENCHMARK(X87<Moins>)->Name("BM_x87_Moins");
BENCHMARK(X87<Fois>)->Name("BM_x87_Fois");
BENCHMARK(X87<Divise>)->Name("BM_x87_Divise");
#endif

// ns per operation, ours beside the x87's.
void Comparer(const bench::SummaryReporter& r, const char* operation) {
    const double* ours = r.Nanoseconds(std::string("BM_Extended_") + operation);
    const double* x87 = r.Nanoseconds(std::string("BM_x87_") + operation);
    if (!ours) return;
    std::printf("%-8s Extended %6.2f ns/op", operation, *ours);
    if (x87) std::printf("   x87 %6.2f ns/op   ours takes %.2fx the x87's time", *x87, *ours / *x87);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::SummaryReporter resume;
    benchmark::RunSpecifiedBenchmarks(&resume);
    benchmark::Shutdown();
    std::printf("\nSame operands, same run:\n");
    for (const char* operation : {"Plus", "Moins", "Fois", "Divise"}) Comparer(resume, operation);
    return 0;
}
