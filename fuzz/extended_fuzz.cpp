// The extended type against the x87 on any operand bit patterns.
// The demands are in checks/; a complaint aborts so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extended_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = fuzzcheck::CheckExtendedAgainstX87(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "finding: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
