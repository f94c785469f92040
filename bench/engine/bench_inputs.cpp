/*
 * Builds the benchmark inputs from fixed seeds. Each list is a static inside its function, made on
 * the first call and then handed out by reference, so later calls cost next to nothing. The texts
 * and the values have generators of their own, so neither depends on which is asked for first. The
 * long double list is made from the extended one and matches it index by index.
 */
#include "bench_inputs.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "extended_hex.h"
#include "number_to_text.h"

namespace bench {

namespace {

constexpr std::size_t kCount = 4096;  // a power of two: callers index with a mask

// A mantissa from 1 up to 10 times a power of ten, both exponent bounds included: 2.5 with
// exponent -4 gives 0.00025. Drawing the exponent by itself spreads the values over all
// magnitudes; one uniform draw over the whole range would give nearly only the largest. The
// standard does not fix the distributions' algorithms, so another library may produce other values
// from the same seed.
double RandomDouble(std::mt19937_64& rng, int minExp10, int maxExp10) {
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(minExp10, maxExp10);
    return mantissa(rng) * std::pow(10.0, exponent(rng));
}

}  // namespace

const std::vector<std::string>& DisplayTexts() {
    static const std::vector<std::string> texts = [] {
        std::mt19937_64 rng(20240501);
        std::vector<std::string> out;
        out.reserve(kCount);
        std::uniform_int_distribution<std::uint64_t> keyed(0, 999999);
        for (std::size_t i = 0; i < kCount; ++i) {
            // The four kinds take turns, 1024 texts of each.
            switch (i % 4) {
                case 0:  // a number typed on the keys: up to six digits
                    out.push_back(std::to_string(keyed(rng)));
                    break;
                case 1:  // a typed number with a fraction
                    // The fraction is printed as a number and so loses leading zeros: 12007 % 1000
                    // gives ".7", not ".007".
                    out.push_back(std::to_string(keyed(rng)) + "." + std::to_string(keyed(rng) % 1000));
                    break;
                case 2:  // a result in fixed notation, up to 15 digits
                    out.push_back(calc::NombreVersTexte(RandomDouble(rng, -4, 14), '.'));
                    break;
                default:  // a result in scientific notation
                    out.push_back(calc::NombreVersTexte(RandomDouble(rng, -300, 300), '.'));
                    break;
            }
        }
        return out;
    }();
    return texts;
}

const std::vector<calc::Extended>& ResultValues() {
    static const std::vector<calc::Extended> values = [] {
        std::mt19937_64 rng(20240502);
        std::vector<calc::Extended> out;
        out.reserve(kCount);
        std::uniform_int_distribution<int> small(1, 9999);
        for (std::size_t i = 0; i < kCount; ++i) {
            // Both are drawn in every round, although case 0 uses neither; moving the draws into
            // the cases would change the values that follow.
            const double a = RandomDouble(rng, -6, 15);
            const double b = RandomDouble(rng, -6, 15);
            switch (i % 4) {
                case 0: {
                    const int x = small(rng), y = small(rng);
                    out.push_back(calc::Extended(x) + calc::Extended(y));
                    break;
                }
                case 1: out.push_back(calc::Extended(a) / calc::Extended(b)); break;
                case 2: out.push_back(calc::Extended(a) * calc::Extended(b)); break;
                default: out.push_back(calc::Extended(RandomDouble(rng, -300, 300)) - calc::Extended(a)); break;
            }
        }
        return out;
    }();
    return values;
}

const std::vector<long double>& ResultValuesLongDouble() {
    static const std::vector<long double> values = [] {
        std::vector<long double> out;
        // Going through text leaves the conversion to strtold, whatever layout long double has on
        // the platform.
        out.reserve(kCount);
        // Exact wherever long double holds at least the extended format.
        for (const calc::Extended v : ResultValues()) out.push_back(std::strtold(calc::WriteHex(v).c_str(), nullptr));
        return out;
    }();
    return values;
}

}  // namespace bench
