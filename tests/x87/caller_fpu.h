// A caller's floating-point settings, put in place around a call to show
// that no result depends on them and that the call leaves them, and the
// flags pending, as they were. On x86 and x86-64 they are x87 control words
// (rounding, precision, traps), set through the x87 witness; elsewhere they
// are the rounding modes <cfenv> offers.
#pragma once

#include <cfenv>
#include <cstdint>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#define CALC_X87_WITNESS 1
#include "x87_witness.h"
#endif

namespace callerfpu {

struct Reglages {
    std::uint16_t motControle;  // on x86: the x87 control word
    int arrondi;                // elsewhere: FE_TONEAREST, FE_UPWARD...
};

inline constexpr Reglages kParDefaut = {0x037F, FE_TONEAREST};

// A snapshot that two calls can compare: the control settings and the
// exception flags pending (x87 and SSE on x86).
struct Etat {
    std::uint32_t controle = 0;
    std::uint32_t drapeaux = 0;
};

inline Etat Lire() {
#ifdef CALC_X87_WITNESS
    const std::uint32_t mxcsr = x87::LireMxcsr();
    return {x87::LireMotControle() | ((mxcsr & 0xFFC0u) << 16), (x87::LireMotEtat() & x87::kDrapeaux) | ((mxcsr & 0x3Fu) << 8)};
#else
    return {static_cast<std::uint32_t>(std::fegetround()), static_cast<std::uint32_t>(std::fetestexcept(FE_ALL_EXCEPT))};
#endif
}

// Flags cleared first, so an unmasked exception cannot fire on the load.
inline void Appliquer(const Reglages& r) {
    std::feclearexcept(FE_ALL_EXCEPT);
#ifdef CALC_X87_WITNESS
    x87::EffacerDrapeaux();
    x87::EcrireMotControle(r.motControle);
#else
    std::fesetround(r.arrondi);
#endif
}

// The defaults back, no flag pending.
inline void Retablir() { Appliquer(kParDefaut); }

// Leaves the inexact flag pending (and invalid too if asked), as the caller's
// own arithmetic would, computed under the caller's settings.
inline void LaisserDrapeauxEnAttente(bool invalide = false) {
#ifdef CALC_X87_WITNESS
    volatile long double un = 1.0L, dix = 10.0L, zero = 0.0L, infini = __builtin_huge_vall();
    volatile long double dixieme = un / dix;
    (void)dixieme;
    if (invalide) {
        volatile long double nan = zero * infini;
        (void)nan;
    }
#else
    std::feraiseexcept(invalide ? FE_INEXACT | FE_INVALID : FE_INEXACT);
#endif
}

inline std::string Decrire(const Reglages& r) {
#ifdef CALC_X87_WITNESS
    return "x87 control word " + std::to_string(r.motControle);
#else
    return "rounding mode " + std::to_string(r.arrondi);
#endif
}

}  // namespace callerfpu
