// Runs the benchmarks, then sets each of our functions beside its C library
// counterpart from the same run: ns per call and how many times faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the CPU time per iteration of every run, in nanoseconds (the
// median when repetitions are asked for). CPU time, not wall time: the
// machines this runs on are shared, and a preempted call says nothing
// about the conversion.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name)) continue;
            if (median) medians_[name] = true;
            nanoseconds_[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) itemsPerSecond_[name] = items->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const double* Nanoseconds(const std::string& name) const {
        auto it = nanoseconds_.find(name);
        return it == nanoseconds_.end() ? nullptr : &it->second;
    }

    const double* ItemsPerSecond(const std::string& name) const {
        auto it = itemsPerSecond_.find(name);
        return it == itemsPerSecond_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, double> itemsPerSecond_;
    std::map<std::string, bool> medians_;
};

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
        const double* ns = r.Nanoseconds(std::string(name) + "/" + std::to_string(size));
        if (ns) std::printf("   %4ld KB: %6.3f ns/byte", size >> 10, *ns / static_cast<double>(size));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSame inputs, same run:\n");
    Compare(reporter, "BM_TexteVersNombre", "BM_strtold", 2.5);
    Compare(reporter, "BM_NombreVersTexte", "BM_snprintf_Lg15", 5);
    const double* keys = reporter.ItemsPerSecond("BM_EngineKeys");
    const double* sequence = reporter.Nanoseconds("BM_EngineKeys");
    if (keys && sequence) {
        std::printf("%-20s %8.1f ns/key    %.2f million keys/s, %.0f sequences/s (goal 15 million: %s)\n",
                    "engine keys", 1e9 / *keys, *keys / 1e6, 1e9 / *sequence, *keys >= 15e6 ? "met" : "NOT met");
    }
    PerByte(reporter, "BM_LongText_Valid");
    PerByte(reporter, "BM_LongText_Invalid");
    return 0;
}
