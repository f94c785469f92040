#include "operands.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace x87test {

namespace {

constexpr int kExpMin = 1 - Extended::kBias;         // -16382, smallest normal
constexpr int kExpMax = Extended::kBias;             // 16383, largest finite
constexpr int kLastDenormal = kExpMin - 63;        // -16445, weight of the last denormal place

// A significand with its low `bits` bits cleared, random above.
std::uint64_t Truncate(std::uint64_t sig, int bits) {
    return bits >= 64 ? 0 : (sig >> bits) << bits;
}

}  // namespace

Extended Operands::One() {
    const std::uint64_t sig = rng_();
    switch (rng_() % 14) {
    case 0:
    case 1:  // any pattern at all
        return Extended::FromFields(Heads(), static_cast<std::uint16_t>(rng_() & 0x7FFF), sig);
    case 2:
        return Extended::FromFields(Heads(), 0, 0);
    case 3:  // denormals, a few bits or many, and pseudo-denormals
        if (Heads()) return Extended::FromFields(Heads(), 0, sig >> Between(1, 63));
        return Extended::FromFields(Heads(), 0, sig | (rng_() % 4 == 0 ? Extended::kIntegerBit : 0));
    case 4:  // the smallest normals
        return Normal(kExpMin + Between(0, 3), sig | Extended::kIntegerBit);
    case 5:  // the largest finite values
        return Normal(kExpMax - Between(0, 3), Heads() ? ~std::uint64_t{0} : sig | Extended::kIntegerBit);
    case 6:  // just above DBL_MAX, below it, and 2^1024
        return Normal(1023 + Between(0, 1), 0xFFFFFFFFFFFFF000 | (sig & 0xFFF));
    case 7: {  // a double, as the engine's operands are
        double d;
        std::uint64_t bits = sig;
        std::memcpy(&d, &bits, sizeof d);
        if (d != d) d = 1.5;
        return Extended(d);
    }
    case 8:  // a moderate value with few significant bits (integers, short decimals)
        return Normal(Between(-70, 70), Truncate(sig | Extended::kIntegerBit, Between(0, 63)));
    case 9:  // around the double's smallest normal and its subnormals
        return Normal(-1022 - Between(-2, 60), sig | Extended::kIntegerBit);
    case 10:  // a moderate value
        return Normal(Between(-80, 80), sig | Extended::kIntegerBit);
    case 11:  // infinities, NaNs quiet and signalling, the indefinite
        switch (rng_() % 4) {
        case 0: return Extended::FromFields(Heads(), Extended::kMaxExponent, Extended::kIntegerBit);
        case 1: return Extended::FromFields(Heads(), Extended::kMaxExponent, 0xC000000000000000 | (sig >> Between(2, 63)));
        case 2: return Extended::FromFields(Heads(), Extended::kMaxExponent, Extended::kIntegerBit | ((sig >> 2) | 1));
        default: return Extended::FromFields(true, Extended::kMaxExponent, 0xC000000000000000);
        }
    case 12:  // unnormals, pseudo-infinities, pseudo-NaNs
        return Extended::FromFields(Heads(), static_cast<std::uint16_t>(Heads() ? Extended::kMaxExponent : Between(1, 0x7FFE)),
                                sig & ~Extended::kIntegerBit);
    default:  // anywhere in the normal range
        return Normal(Between(kExpMin, kExpMax), sig | Extended::kIntegerBit);
    }
}

std::int64_t Operands::Integer() {
    const std::uint64_t bits = rng_();
    switch (rng_() % 4) {
    case 0: return static_cast<std::int64_t>(bits);
    case 1: return static_cast<std::int64_t>(bits >> Between(1, 63)) * (Heads() ? -1 : 1);
    case 2: return Heads() ? INT64_MIN + Between(0, 3) : INT64_MAX - Between(0, 3);
    default: return Between(-1000, 1000);
    }
}

// a x b whose exact product lies halfway between two neighbours: odd parts A
// and B whose product has k + 1 bits, the last of them the half, placed so
// that k bits are kept (k = 64 in the normal range, fewer in the denormals).
std::pair<Extended, Extended> Operands::ProductTie() {
    const int k = rng_() % 3 != 0 ? 64 : Between(1, 64);
    for (;;) {
        const int bitsA = Between(1, std::min(k, 64));
        const int bitsB = std::clamp(k + 1 - bitsA + Between(0, 1), 1, 64);
        auto odd = [&](int bits) {
            const std::uint64_t high = std::uint64_t{1} << (bits - 1);
            return bits == 1 ? 1 : ((rng_() & (high - 1)) | high | 1);
        };
        const std::uint64_t A = odd(bitsA), B = odd(bitsB);
        const unsigned __int128 p = static_cast<unsigned __int128>(A) * B;
        const int length = 128 - (static_cast<std::uint64_t>(p >> 64) != 0 ? std::countl_zero(static_cast<std::uint64_t>(p >> 64))
                                                                            : 64 + std::countl_zero(static_cast<std::uint64_t>(p)));
        if (length != k + 1) continue;
        const std::uint64_t sa = A << (64 - bitsA), sb = B << (64 - bitsB);
        const bool carry = (static_cast<unsigned __int128>(sa) * sb >> 127) != 0;
        // Leading bit of the product at 2^E.
        const int E = k == 64 && rng_() % 4 != 0 ? Between(kExpMin, kExpMax) : k - 64 + kExpMin;
        const int sum = E - (carry ? 1 : 0);
        const int ea = Between(std::max(kExpMin, sum - kExpMax), std::min(kExpMax, sum - kExpMin));
        const int eb = sum - ea;
        Extended a = Normal(ea, sa), b = Normal(eb, sb);
        if (Heads()) std::swap(a, b);
        return {a, b};
    }
}

// a + b or a - b where b's last bit weighs half of a's last place.
std::pair<Extended, Extended> Operands::SumTie() {
    int E;
    switch (rng_() % 4) {
    case 0: E = kExpMax - Between(0, 1); break;
    case 1: E = kExpMin + Between(0, 70); break;
    default: E = Between(-100, 100); break;
    }
    const std::uint64_t sa = rng_() % 4 == 0 ? ~std::uint64_t{0} : Normalized();
    const int s = Between(1, 64);
    std::uint64_t sb = Truncate(Normalized(), s) | (std::uint64_t{1} << (s - 1));
    if (s == 64) sb = Extended::kIntegerBit;
    const int eb = E - s;
    const Extended a = Normal(E, sa);
    const Extended b = eb >= kExpMin ? Normal(eb, sb)
                                     : Extended::FromFields(Heads(), 0, eb - kExpMin >= -63 ? sb >> (kExpMin - eb) : 0);
    return Heads() ? std::pair{a, b} : std::pair{b, a};
}

// Products and quotients aimed at the edges of the range: overflow, the
// smallest normals, the denormals and below them; quotients by powers of two
// that drop an exact half into the denormals.
std::pair<Extended, Extended> Operands::TowardTheLimits() {
    int target;
    switch (rng_() % 4) {
    case 0: target = kExpMax + Between(-2, 1); break;
    case 1: target = kExpMin + Between(-2, 1); break;
    case 2: target = Between(kLastDenormal - 2, kExpMin); break;
    default: target = Between(-1074 - 2, -1022 + 1); break;  // where narrowing to a double underflows
    }
    const bool product = Heads();
    std::uint64_t sa = Normalized(), sb = Normalized();
    if (!product && rng_() % 3 == 0) {
        sb = Extended::kIntegerBit;  // by a power of two: exact unless it denormalises
        const int lostBits = std::clamp(kExpMin - target, 1, 63);
        sa = Truncate(sa, lostBits) | (std::uint64_t{1} << (lostBits - 1));
    }
    // Result exponent: ea + eb for a product, ea - eb for a quotient (give
    // or take one).
    const int ea = product ? Between(std::max(kExpMin, target - kExpMax), std::min(kExpMax, target - kExpMin))
                           : Between(std::max(kExpMin, target + kExpMin), std::min(kExpMax, target + kExpMax));
    const int eb = product ? target - ea : ea - target;
    return {Normal(ea, sa), Normal(std::clamp(eb, kExpMin, kExpMax), sb)};
}

std::pair<Extended, Extended> Operands::Pair() {
    switch (rng_() % 10) {
    case 0:
    case 1:
        return {One(), One()};
    case 2: {  // close to each other: cancellation in a - b
        const Extended a = One();
        const int e = std::clamp(static_cast<int>(a.Exponent()) + Between(-2, 2), 0, 0x7FFE);
        const std::uint64_t sig = Heads() ? a.Significand() ^ (rng_() >> Between(1, 63)) : rng_();
        return {a, Extended::FromFields(Heads(), static_cast<std::uint16_t>(e), e == 0 ? sig & ~Extended::kIntegerBit
                                                                                   : sig | Extended::kIntegerBit)};
    }
    case 3: {  // a with itself or its opposite
        const Extended a = One();
        return {a, Heads() ? a : -a};
    }
    case 4:
        return ProductTie();
    case 5:
        return SumTie();
    case 6:
    case 7:
        return TowardTheLimits();
    default: {  // what the engine does: doubles
        auto d = [&] {
            double v;
            std::uint64_t bits = rng_();
            if (Heads()) bits = (bits & 0x800FFFFFFFFFFFFF) | (static_cast<std::uint64_t>(Between(1023 - 60, 1023 + 60)) << 52);
            std::memcpy(&v, &bits, sizeof v);
            return v != v ? Extended(0.1) : Extended(v);
        };
        return {d(), d()};
    }
    }
}

Extended Operands::NearInteger() {
    const int e = Between(-3, 66);
    std::uint64_t sig = Normalized();
    if (e >= 0 && e < 63 && rng_() % 3 == 0) {
        const int fraction = 63 - e;  // bits below the point
        sig = Truncate(sig, fraction) | (std::uint64_t{1} << (fraction - 1));  // an exact half
    }
    if (rng_() % 8 == 0) return One();
    return Normal(e, sig);
}

Extended Operands::NearDouble() {
    std::uint64_t sig = Normalized();
    switch (rng_() % 5) {
    case 0: {  // normal doubles: the 11 bits dropped near one half
        static constexpr std::uint64_t kLow[] = {0x400, 0x3FF, 0x401, 0x000, 0x7FF};
        sig = Truncate(sig, 11) | kLow[rng_() % 5];
        return Normal(Between(-1022, 1023), sig);
    }
    case 1:  // the band above DBL_MAX: rounds to DBL_MAX or overflows
        return Normal(1023, 0xFFFFFFFFFFFFF800 | (sig & 0x7FF));
    case 2: {  // double subnormals, with an exact half often
        const int e = -1022 - Between(1, 64);
        const int lostBits = std::min(63, 11 + (-1022 - e));
        if (Heads()) sig = Truncate(sig, lostBits) | (std::uint64_t{1} << (lostBits - 1));
        return Normal(e, sig);
    }
    case 3:  // just below the smallest normal double
        return Normal(-1023, Heads() ? ~std::uint64_t{0} : 0xFFFFFFFFFFFFF800 | (sig & 0x7FF));
    default:
        return One();
    }
}

}  // namespace x87test
