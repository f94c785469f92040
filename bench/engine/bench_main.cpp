// Runs the benchmarks, then sets each of our functions beside its C library
// counterpart from the same run: ns per call and how many times faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "summary_reporter.h"

namespace {

using bench::SummaryReporter;

// Prints nothing if either benchmark has no result, as when a filter left it out. The ratio is
// their time over ours: 50 ns against 100 ns gives 2.00x, short of a goal of 2.5. Both names must
// begin with a prefix of three characters, which + 3 drops.
void Compare(const SummaryReporter& r, const char* ours, const char* theirs, double goal) {
    const double* a = r.Nanoseconds(ours);
    const double* b = r.Nanoseconds(theirs);
    if (!a || !b) return;
    const double ratio = *b / *a;
    std::printf("%-20s %8.1f ns/call   %-18s %8.1f ns/call   %5.2fx as fast (goal %.1fx: %s)\n", ours + 3, *a,
                theirs + 3, *b, ratio, goal, ratio >= goal ? "met" : "NOT met");
}

void PerByte(const SummaryReporter& r, const char* name) {
    const long sizes[] = {1L << 10, 100L << 10, 1L << 20};
    std::printf("%-20s", name + 3);
    for (long size : sizes) {
        // The library names a run with an argument "name/argument", here for example
        // "BM_LongText_Valid/1024". A size without a result is left out of the line.
        const double* ns = r.Nanoseconds(std::string(name) + "/" + std::to_string(size));
        if (ns) std::printf("   %4ld KB: %6.3f ns/byte", size >> 10, *ns / static_cast<double>(size));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv, so what remains is unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSame inputs, same run:\n");
    Compare(reporter, "BM_TexteVersNombre", "BM_strtold", 2.5);
    Compare(reporter, "BM_NombreVersTexte", "BM_snprintf_Lg15", 5);
    const double* keys = reporter.ItemsPerSecond("BM_EngineKeys");
    // One iteration is a whole key sequence, while the rate above counts single keys: 20 million
    // keys/s make 50 ns/key.
    const double* sequence = reporter.Nanoseconds("BM_EngineKeys");
    if (keys && sequence) {
        std::printf("%-20s %8.1f ns/key    %.2f million keys/s, %.0f sequences/s (goal 15 million: %s)\n",
                    "engine keys", 1e9 / *keys, *keys / 1e6, 1e9 / *sequence, *keys >= 15e6 ? "met" : "NOT met");
    }
    PerByte(reporter, "BM_LongText_Valid");
    PerByte(reporter, "BM_LongText_Invalid");
    return 0;
}
