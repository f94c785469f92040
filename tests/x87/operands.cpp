#include "operands.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace x87test {

namespace {

constexpr int kExpMin = 1 - Extended::kBiais;         // -16382, smallest normal
constexpr int kExpMax = Extended::kBiais;             // 16383, largest finite
constexpr int kDernierDenormal = kExpMin - 63;        // -16445, weight of the last denormal place

// A significand with its low `bits` bits cleared, random above.
std::uint64_t Tronque(std::uint64_t sig, int bits) {
    return bits >= 64 ? 0 : (sig >> bits) << bits;
}

}  // namespace

Extended Operandes::Un() {
    const std::uint64_t sig = alea_();
    switch (alea_() % 14) {
    case 0:
    case 1:  // any pattern at all
        return Extended::Champs(Pile(), static_cast<std::uint16_t>(alea_() & 0x7FFF), sig);
    case 2:
        return Extended::Champs(Pile(), 0, 0);
    case 3:  // denormals, a few bits or many, and pseudo-denormals
        if (Pile()) return Extended::Champs(Pile(), 0, sig >> Entre(1, 63));
        return Extended::Champs(Pile(), 0, sig | (alea_() % 4 == 0 ? Extended::kBitEntier : 0));
    case 4:  // the smallest normals
        return Normal(kExpMin + Entre(0, 3), sig | Extended::kBitEntier);
    case 5:  // the largest finite values
        return Normal(kExpMax - Entre(0, 3), Pile() ? ~std::uint64_t{0} : sig | Extended::kBitEntier);
    case 6:  // just above DBL_MAX, below it, and 2^1024
        return Normal(1023 + Entre(0, 1), 0xFFFFFFFFFFFFF000 | (sig & 0xFFF));
    case 7: {  // a double, as the engine's operands are
        double d;
        std::uint64_t bits = sig;
        std::memcpy(&d, &bits, sizeof d);
        if (d != d) d = 1.5;
        return Extended(d);
    }
    case 8:  // a moderate value with few significant bits (integers, short decimals)
        return Normal(Entre(-70, 70), Tronque(sig | Extended::kBitEntier, Entre(0, 63)));
    case 9:  // around the double's smallest normal and its subnormals
        return Normal(-1022 - Entre(-2, 60), sig | Extended::kBitEntier);
    case 10:  // a moderate value
        return Normal(Entre(-80, 80), sig | Extended::kBitEntier);
    case 11:  // infinities, NaNs quiet and signalling, the indefinite
        switch (alea_() % 4) {
        case 0: return Extended::Champs(Pile(), Extended::kExposantMax, Extended::kBitEntier);
        case 1: return Extended::Champs(Pile(), Extended::kExposantMax, 0xC000000000000000 | (sig >> Entre(2, 63)));
        case 2: return Extended::Champs(Pile(), Extended::kExposantMax, Extended::kBitEntier | ((sig >> 2) | 1));
        default: return Extended::Champs(true, Extended::kExposantMax, 0xC000000000000000);
        }
    case 12:  // unnormals, pseudo-infinities, pseudo-NaNs
        return Extended::Champs(Pile(), static_cast<std::uint16_t>(Pile() ? Extended::kExposantMax : Entre(1, 0x7FFE)),
                                sig & ~Extended::kBitEntier);
    default:  // anywhere in the normal range
        return Normal(Entre(kExpMin, kExpMax), sig | Extended::kBitEntier);
    }
}

std::int64_t Operandes::Entier() {
    const std::uint64_t bits = alea_();
    switch (alea_() % 4) {
    case 0: return static_cast<std::int64_t>(bits);
    case 1: return static_cast<std::int64_t>(bits >> Entre(1, 63)) * (Pile() ? -1 : 1);
    case 2: return Pile() ? INT64_MIN + Entre(0, 3) : INT64_MAX - Entre(0, 3);
    default: return Entre(-1000, 1000);
    }
}

// a x b whose exact product lies halfway between two neighbours: odd parts A
// and B whose product has k + 1 bits, the last of them the half, placed so
// that k bits are kept (k = 64 in the normal range, fewer in the denormals).
std::pair<Extended, Extended> Operandes::ProduitEgalite() {
    const int k = alea_() % 3 != 0 ? 64 : Entre(1, 64);
    for (;;) {
        const int bitsA = Entre(1, std::min(k, 64));
        const int bitsB = std::clamp(k + 1 - bitsA + Entre(0, 1), 1, 64);
        auto impair = [&](int bits) {
            const std::uint64_t haut = std::uint64_t{1} << (bits - 1);
            return bits == 1 ? 1 : ((alea_() & (haut - 1)) | haut | 1);
        };
        const std::uint64_t A = impair(bitsA), B = impair(bitsB);
        const unsigned __int128 p = static_cast<unsigned __int128>(A) * B;
        const int longueur = 128 - (static_cast<std::uint64_t>(p >> 64) != 0 ? std::countl_zero(static_cast<std::uint64_t>(p >> 64))
                                                                            : 64 + std::countl_zero(static_cast<std::uint64_t>(p)));
        if (longueur != k + 1) continue;
        const std::uint64_t sa = A << (64 - bitsA), sb = B << (64 - bitsB);
        const bool retenue = (static_cast<unsigned __int128>(sa) * sb >> 127) != 0;
        // Leading bit of the product at 2^E.
        const int E = k == 64 && alea_() % 4 != 0 ? Entre(kExpMin, kExpMax) : k - 64 + kExpMin;
        const int somme = E - (retenue ? 1 : 0);
        const int ea = Entre(std::max(kExpMin, somme - kExpMax), std::min(kExpMax, somme - kExpMin));
        const int eb = somme - ea;
        Extended a = Normal(ea, sa), b = Normal(eb, sb);
        if (Pile()) std::swap(a, b);
        return {a, b};
    }
}

// a + b or a - b where b's last bit weighs half of a's last place.
std::pair<Extended, Extended> Operandes::SommeEgalite() {
    int E;
    switch (alea_() % 4) {
    case 0: E = kExpMax - Entre(0, 1); break;
    case 1: E = kExpMin + Entre(0, 70); break;
    default: E = Entre(-100, 100); break;
    }
    const std::uint64_t sa = alea_() % 4 == 0 ? ~std::uint64_t{0} : Normalise();
    const int s = Entre(1, 64);
    std::uint64_t sb = Tronque(Normalise(), s) | (std::uint64_t{1} << (s - 1));
    if (s == 64) sb = Extended::kBitEntier;
    const int eb = E - s;
    const Extended a = Normal(E, sa);
    const Extended b = eb >= kExpMin ? Normal(eb, sb)
                                     : Extended::Champs(Pile(), 0, eb - kExpMin >= -63 ? sb >> (kExpMin - eb) : 0);
    return Pile() ? std::pair{a, b} : std::pair{b, a};
}

// Products and quotients aimed at the edges of the range: overflow, the
// smallest normals, the denormals and below them; quotients by powers of two
// that drop an exact half into the denormals.
std::pair<Extended, Extended> Operandes::VersLesLimites() {
    int cible;
    switch (alea_() % 4) {
    case 0: cible = kExpMax + Entre(-2, 1); break;
    case 1: cible = kExpMin + Entre(-2, 1); break;
    case 2: cible = Entre(kDernierDenormal - 2, kExpMin); break;
    default: cible = Entre(-1074 - 2, -1022 + 1); break;  // where narrowing to a double underflows
    }
    const bool produit = Pile();
    std::uint64_t sa = Normalise(), sb = Normalise();
    if (!produit && alea_() % 3 == 0) {
        sb = Extended::kBitEntier;  // by a power of two: exact unless it denormalises
        const int perdus = std::clamp(kExpMin - cible, 1, 63);
        sa = Tronque(sa, perdus) | (std::uint64_t{1} << (perdus - 1));
    }
    // Result exponent: ea + eb for a product, ea - eb for a quotient (give
    // or take one).
    const int ea = produit ? Entre(std::max(kExpMin, cible - kExpMax), std::min(kExpMax, cible - kExpMin))
                           : Entre(std::max(kExpMin, cible + kExpMin), std::min(kExpMax, cible + kExpMax));
    const int eb = produit ? cible - ea : ea - cible;
    return {Normal(ea, sa), Normal(std::clamp(eb, kExpMin, kExpMax), sb)};
}

std::pair<Extended, Extended> Operandes::Paire() {
    switch (alea_() % 10) {
    case 0:
    case 1:
        return {Un(), Un()};
    case 2: {  // close to each other: cancellation in a - b
        const Extended a = Un();
        const int e = std::clamp(static_cast<int>(a.Exposant()) + Entre(-2, 2), 0, 0x7FFE);
        const std::uint64_t sig = Pile() ? a.Significande() ^ (alea_() >> Entre(1, 63)) : alea_();
        return {a, Extended::Champs(Pile(), static_cast<std::uint16_t>(e), e == 0 ? sig & ~Extended::kBitEntier
                                                                                   : sig | Extended::kBitEntier)};
    }
    case 3: {  // a with itself or its opposite
        const Extended a = Un();
        return {a, Pile() ? a : -a};
    }
    case 4:
        return ProduitEgalite();
    case 5:
        return SommeEgalite();
    case 6:
    case 7:
        return VersLesLimites();
    default: {  // what the engine does: doubles
        auto d = [&] {
            double v;
            std::uint64_t bits = alea_();
            if (Pile()) bits = (bits & 0x800FFFFFFFFFFFFF) | (static_cast<std::uint64_t>(Entre(1023 - 60, 1023 + 60)) << 52);
            std::memcpy(&v, &bits, sizeof v);
            return v != v ? Extended(0.1) : Extended(v);
        };
        return {d(), d()};
    }
    }
}

Extended Operandes::PresDEntier() {
    const int e = Entre(-3, 66);
    std::uint64_t sig = Normalise();
    if (e >= 0 && e < 63 && alea_() % 3 == 0) {
        const int fraction = 63 - e;  // bits below the point
        sig = Tronque(sig, fraction) | (std::uint64_t{1} << (fraction - 1));  // an exact half
    }
    if (alea_() % 8 == 0) return Un();
    return Normal(e, sig);
}

Extended Operandes::PresDeDouble() {
    std::uint64_t sig = Normalise();
    switch (alea_() % 5) {
    case 0: {  // normal doubles: the 11 bits dropped near one half
        static constexpr std::uint64_t kBas[] = {0x400, 0x3FF, 0x401, 0x000, 0x7FF};
        sig = Tronque(sig, 11) | kBas[alea_() % 5];
        return Normal(Entre(-1022, 1023), sig);
    }
    case 1:  // the band above DBL_MAX: rounds to DBL_MAX or overflows
        return Normal(1023, 0xFFFFFFFFFFFFF800 | (sig & 0x7FF));
    case 2: {  // double subnormals, with an exact half often
        const int e = -1022 - Entre(1, 64);
        const int perdus = std::min(63, 11 + (-1022 - e));
        if (Pile()) sig = Tronque(sig, perdus) | (std::uint64_t{1} << (perdus - 1));
        return Normal(e, sig);
    }
    case 3:  // just below the smallest normal double
        return Normal(-1023, Pile() ? ~std::uint64_t{0} : 0xFFFFFFFFFFFFF800 | (sig & 0x7FF));
    default:
        return Un();
    }
}

}  // namespace x87test
