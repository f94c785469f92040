// The console reporter of the benchmark programs, which also keeps each
// run's figures for the summary printed after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the CPU time per iteration of every run, in nanoseconds (the
// median when repetitions are asked for). CPU time, not wall time: the
// machines this runs on are shared, and a preempted call says nothing
// about the conversion.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // A run that failed or was skipped: Benchmark 1.8 replaced the flag
    // error_occurred with the state skipped.
    template <typename R>
    static bool Failed(const R& run) {
        if constexpr (requires { run.skipped; }) {
            return static_cast<bool>(run.skipped);
        } else {
            return run.error_occurred;
        }
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (Failed(run)) continue;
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

}  // namespace bench
