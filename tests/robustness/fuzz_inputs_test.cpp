// Every seed of the fuzz targets and every input a fuzz run once flagged,
// replayed through the same checks the targets abort on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#ifdef CALC_X87_WITNESS
#include "extended_check.h"
#endif

namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(const std::uint8_t*, std::size_t);

// One row per fuzz target. The name also selects the folders under corpus and regressions, so
// renaming a row means renaming its folders.
struct Target {
    const char* name;
    Check check;
    // False by default: a target without past findings may have an empty or missing regressions
    // folder. When true, losing those inputs fails the test.
    bool findingsKept = false;  // a past finding is kept as a regression input
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

const Target kTargets[] = {
    {"text_to_number", fuzzcheck::CheckTexteVersNombre},
    {"number_to_text", fuzzcheck::CheckNombreVersTexte},
    {"engine", fuzzcheck::CheckEngineKeys},
#ifdef CALC_X87_WITNESS
    // The extended type against the x87, where the x87 exists.
    {"extended", fuzzcheck::CheckExtendedAgainstX87, true},
#endif
};

// Lists regular files directly in the folder, in no particular order; a folder that does not exist
// counts as empty.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public testing::TestWithParam<Target> {};

// Runs once per row. Seeds are mandatory for each target, findings only where the row says so, but
// findings that exist are replayed either way.
TEST_P(FuzzInputs, SeedsAndPastFindingsPassTheChecks) {
    const fs::path root = CALC_FUZZ_DIR;
    const Target target = GetParam();
    const auto seeds = FilesUnder(root / "corpus" / target.name);
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    const auto findings = FilesUnder(root / "regressions" / target.name);
    if (target.findingsKept) {
        ASSERT_FALSE(findings.empty()) << "no past findings for " << target.name;
    }
    auto files = seeds;
    files.insert(files.end(), findings.begin(), findings.end());
    for (const auto& file : files) {
        const std::string data = Contents(file);
        // Compared with EXPECT, so one failing input does not hide the others.
        EXPECT_EQ(target.check(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), "")
            << file.lexically_relative(root);
    }
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
