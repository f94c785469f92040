// The seeds of the extended-type fuzz target and every input it once
// flagged, replayed through its check (the type against the x87).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "extended_check.h"

namespace {

namespace fs = std::filesystem;

// A missing folder yields an empty list instead of an exception, so the assertions below report
// it. Subfolders are not searched.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string Contents(const fs::path& file) {
    // Binary mode and raw buffer iterators keep each byte, blanks and line ends included. A file
    // that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExtendedFuzzInputs, SeedsAndPastFindingsMatchTheX87) {
    const fs::path root = CALC_FUZZ_DIR;
    const auto seeds = FilesUnder(root / "corpus" / "extended");
    const auto findings = FilesUnder(root / "regressions" / "extended");
    // With no files the loop would pass without checking anything, hence the two assertions.
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for extended";
    ASSERT_FALSE(findings.empty()) << "no past findings for extended";
    auto files = seeds;
    files.insert(files.end(), findings.begin(), findings.end());
    for (const auto& file : files) {
        const std::string data = Contents(file);
        // An empty string means agreement; any other result is shown with the file's relative
        // path, and the remaining files still run.
        EXPECT_EQ(fuzzcheck::CheckExtendedAgainstX87(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), "")
            << file.lexically_relative(root);
    }
}

}  // namespace
