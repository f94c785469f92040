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

constexpr std::size_t kPairs = 4096;  // a power of two

// Operands the engine meets: doubles typed or computed (magnitudes 1e-20 to
// 1e20), and extended results of earlier operations; normal values only.
struct Operands {
    // a[i] and b[i] are the operands of one operation; x[i] and y[i] hold the same two values as
    // long double.
    std::vector<Extended> a, b;
    // These stay empty on other platforms than x86-64, where the x87 benchmarks are not built
    // either.
    std::vector<long double> x, y;
};

const Operands& SharedOperands() {
    static const Operands operands = [] {
        Operands o;
        std::mt19937_64 rng(2026);
        auto one = [&]() -> Extended {
            // From -67 to 66, so magnitudes run from 2^-67, about 7e-21, to just under 2^67, about
            // 1.5e20.
            const int e = static_cast<int>(rng() % 134) - 67;
            const bool negative = (rng() & 1) != 0;
            if (rng() % 2) {
                // Puts a double together from 52 random fraction bits and the exponent field 1023
                // + e. The field stays between 956 and 1089, so the value is never zero, subnormal
                // or infinite.
                std::uint64_t bits = (rng() & 0x000FFFFFFFFFFFFF) | (static_cast<std::uint64_t>(1023 + e) << 52);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return negative ? -Extended(d) : Extended(d);
            }
            // The other half of the operands fill the 64-bit significand, more than a double can
            // hold. The integer bit must be set for the value to be normal.
            return Extended::FromFields(negative, static_cast<std::uint16_t>(Extended::kBias + e), rng() | Extended::kIntegerBit);
        };
        for (std::size_t i = 0; i < kPairs; ++i) {
            o.a.push_back(one());
            o.b.push_back(one());
        }
#if defined(__x86_64__)
        auto toLongDouble = [](Extended v) {
            // The x87 format in memory: the significand in bytes 0 to 7, sign and exponent in
            // bytes 8 and 9, the rest padding that stays zero.
            unsigned char bytes[sizeof(long double)] = {};
            const std::uint64_t sig = v.Significand();
            // The sign sits in bit 15, above the exponent: -1.0 has 0x3FFF | 0x8000 = 0xBFFF.
            const auto se = static_cast<std::uint16_t>(v.Exponent() | (v.Negative() ? 0x8000 : 0));
            std::memcpy(bytes, &sig, 8);
            std::memcpy(bytes + 8, &se, 2);
            long double r;
            std::memcpy(&r, bytes, sizeof r);
            return r;
        };
        for (std::size_t i = 0; i < kPairs; ++i) {
            o.x.push_back(toLongDouble(o.a[i]));
            o.y.push_back(toLongDouble(o.b[i]));
        }
#endif
        return o;
    }();
    return operands;
}

// The operation is a template argument, so each instance calls a function fixed at compile time,
// not one through a pointer read at run time.
template <calc::Result (*Operation)(Extended, Extended)>
void Type(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Operation(o.a[i], o.b[i]));
        i = (i + 1) & (kPairs - 1);
    }
    // One iteration is one operation, so the items per second are operations per second.
    state.SetItemsProcessed(state.iterations());
}
// Compare looks results up by name: the endings here, those of the x87 benchmarks and the list in
// main must agree.
BENCHMARK(Type<calc::Add>)->Name("BM_Extended_Plus");
BENCHMARK(Type<calc::Subtract>)->Name("BM_Extended_Minus");
BENCHMARK(Type<calc::Multiply>)->Name("BM_Extended_Times");
BENCHMARK(Type<calc::Divide>)->Name("BM_Extended_Div");

#if defined(__x86_64__)
// The same loop as in Type, so that indexing and loading the operands weigh on both sides.
template <typename Op>
void X87(benchmark::State& state) {
    const Operands& o = SharedOperands();
    std::size_t i = 0;
    for (auto _ : state) {
        long double r = Op{}(o.x[i], o.y[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kPairs - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
// Function objects, because a built-in operator has no function whose address could be a template
// argument.
struct Plus { long double operator()(long double a, long double b) const { return a + b; } };
struct Minus { long double operator()(long double a, long double b) const { return a - b; } };
struct Times { long double operator()(long double a, long double b) const { return a * b; } };
struct Div { long double operator()(long double a, long double b) const { return a / b; } };
BENCHMARK(X87<Plus>)->Name("BM_x87_Plus");
BENCHMARK(X87<Minus>)->Name("BM_x87_Minus");
BENCHMARK(X87<Times>)->Name("BM_x87_Times");
BENCHMARK(X87<Div>)->Name("BM_x87_Div");
#endif

// ns per operation, ours beside the x87's.
void Compare(const bench::SummaryReporter& r, const char* operation) {
    const double* ours = r.Nanoseconds(std::string("BM_Extended_") + operation);
    const double* x87 = r.Nanoseconds(std::string("BM_x87_") + operation);
    // Without our result there is nothing to print; without the x87's, ours stands alone. The
    // ratio is our time over the x87's, so 6 ns against 2 gives 3.00x, and a smaller figure is
    // better.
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
    for (const char* operation : {"Plus", "Minus", "Times", "Div"}) Compare(resume, operation);
    return 0;
}
