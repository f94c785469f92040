// The x87 itself doing what the extended type does, on the same operands: the
// witness the type is checked against on x86-64 (differential test, fuzz
// target, benchmark). Each operation runs in one block of assembly that
// clears the flags, puts the default control word in place (0x037F: every
// exception masked, 64-bit precision, rounding to nearest), computes from
// memory to memory, reads the status word and gives the caller's control
// word back; so the compiler cannot move any of it across the settings.
#pragma once

#if !defined(__x86_64__)
#error "x87_operations.h is for x86-64 only"
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "extended.h"

namespace x87 {

using calc::Extended;
using calc::Fautes;

// Flags compared with the type's faults: invalid, zero divide, overflow,
// underflow, inexact. The denormal-operand flag (0x02) is not a fault of the
// type: the engine's settings never trap on it, and no result depends on it.
inline constexpr Fautes kFautesComparees = 0x3D;

struct Sortie {
    Extended valeur;
    Fautes fautes;
};

struct Valeur80 {
    std::uint64_t significande;
    std::uint16_t signeExposant;
};

inline Valeur80 VersMemoire(Extended x) {
    return {x.Significande(), static_cast<std::uint16_t>(x.Exposant() | (x.Negatif() ? 0x8000 : 0))};
}

inline Extended DepuisMemoire(const Valeur80& v) {
    return Extended::Champs((v.signeExposant & 0x8000) != 0, static_cast<std::uint16_t>(v.signeExposant & 0x7FFF),
                            v.significande);
}

inline long double VersLongDouble(Extended x) {
    const Valeur80 v = VersMemoire(x);
    unsigned char octets[sizeof(long double)] = {};
    std::memcpy(octets, &v.significande, 8);
    std::memcpy(octets + 8, &v.signeExposant, 2);
    long double r;
    std::memcpy(&r, octets, sizeof r);
    return r;
}

inline Extended DepuisLongDouble(long double x) {
    unsigned char octets[sizeof(long double)];
    std::memcpy(octets, &x, sizeof x);
    Valeur80 v;
    std::memcpy(&v.significande, octets, 8);
    std::memcpy(&v.signeExposant, octets + 8, 2);
    return DepuisMemoire(v);
}

// "-0x7fff:c000000000000000": the fields as stored, readable for any encoding.
inline std::string Champs(Extended x) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%s0x%04x:%016llx", x.Negatif() ? "-" : "+", static_cast<unsigned>(x.Exposant()),
                  static_cast<unsigned long long>(x.Significande()));
    return texte;
}

#define X87_AVANT "fnstcw %[sauve]\n\tfnclex\n\tfldcw %[defaut]\n\t"
#define X87_APRES "fnstsw %[etat]\n\tfldcw %[sauve]\n\t"
#define X87_PILE "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

namespace detail {
inline const std::uint16_t kMotControle = 0x037F;
}

enum class Operation { Plus, Moins, Fois, Divise };

inline Sortie Binaire(Operation op, Extended a, Extended b) {
    const Valeur80 x = VersMemoire(a), y = VersMemoire(b);
    Valeur80 r;
    std::uint16_t etat, sauve;
    // st(0) = a, st(1) = b, then st(0) = st(0) op st(1).
    switch (op) {
    case Operation::Plus:
        __asm__ volatile(X87_AVANT "fldt %[y]\n\tfldt %[x]\n\tfadd %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_APRES
                         : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                         : [x] "m"(x), [y] "m"(y), [defaut] "m"(detail::kMotControle)
                         : X87_PILE);
        break;
    case Operation::Moins:
        __asm__ volatile(X87_AVANT "fldt %[y]\n\tfldt %[x]\n\tfsub %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_APRES
                         : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                         : [x] "m"(x), [y] "m"(y), [defaut] "m"(detail::kMotControle)
                         : X87_PILE);
        break;
    case Operation::Fois:
        __asm__ volatile(X87_AVANT "fldt %[y]\n\tfldt %[x]\n\tfmul %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_APRES
                         : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                         : [x] "m"(x), [y] "m"(y), [defaut] "m"(detail::kMotControle)
                         : X87_PILE);
        break;
    case Operation::Divise:
        __asm__ volatile(X87_AVANT "fldt %[y]\n\tfldt %[x]\n\tfdiv %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_APRES
                         : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                         : [x] "m"(x), [y] "m"(y), [defaut] "m"(detail::kMotControle)
                         : X87_PILE);
        break;
    }
    return {DepuisMemoire(r), static_cast<Fautes>(etat & kFautesComparees)};
}

// frndint
inline Sortie ArrondirEntier(Extended a) {
    const Valeur80 x = VersMemoire(a);
    Valeur80 r;
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fldt %[x]\n\tfrndint\n\tfstpt %[r]\n\t" X87_APRES
                     : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(x), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    return {DepuisMemoire(r), static_cast<Fautes>(etat & kFautesComparees)};
}

// fchs
inline Sortie Opposer(Extended a) {
    const Valeur80 x = VersMemoire(a);
    Valeur80 r;
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fldt %[x]\n\tfchs\n\tfstpt %[r]\n\t" X87_APRES
                     : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(x), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    return {DepuisMemoire(r), static_cast<Fautes>(etat & kFautesComparees)};
}

struct SortieDouble {
    std::uint64_t bits;
    Fautes fautes;
};

// fstp m64
inline SortieDouble VersDouble(Extended a) {
    const Valeur80 x = VersMemoire(a);
    std::uint64_t r;
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fldt %[x]\n\tfstpl %[r]\n\t" X87_APRES
                     : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(x), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    return {r, static_cast<Fautes>(etat & kFautesComparees)};
}

// fld m64
inline Sortie DepuisDouble(std::uint64_t bits) {
    Valeur80 r;
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fldl %[x]\n\tfstpt %[r]\n\t" X87_APRES
                     : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(bits), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    return {DepuisMemoire(r), static_cast<Fautes>(etat & kFautesComparees)};
}

// fild m64
inline Sortie DepuisEntier(std::int64_t n) {
    Valeur80 r;
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fildq %[x]\n\tfstpt %[r]\n\t" X87_APRES
                     : [r] "=m"(r), [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(n), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    return {DepuisMemoire(r), static_cast<Fautes>(etat & kFautesComparees)};
}

enum class Ordre { Inferieur, Egal, Superieur, NonOrdonne };

struct SortieComparaison {
    Ordre ordre;
    Fautes fautes;
};

// fucompp: a against b, condition codes C3 (0x4000), C2 (0x400), C0 (0x100).
inline SortieComparaison Comparer(Extended a, Extended b) {
    const Valeur80 x = VersMemoire(a), y = VersMemoire(b);
    std::uint16_t etat, sauve;
    __asm__ volatile(X87_AVANT "fldt %[y]\n\tfldt %[x]\n\tfucompp\n\t" X87_APRES
                     : [etat] "=m"(etat), [sauve] "=m"(sauve)
                     : [x] "m"(x), [y] "m"(y), [defaut] "m"(detail::kMotControle)
                     : X87_PILE);
    const auto fautes = static_cast<Fautes>(etat & kFautesComparees);
    switch (etat & 0x4500) {
    case 0x0000: return {Ordre::Superieur, fautes};
    case 0x0100: return {Ordre::Inferieur, fautes};
    case 0x4000: return {Ordre::Egal, fautes};
    default: return {Ordre::NonOrdonne, fautes};
    }
}

#undef X87_AVANT
#undef X87_APRES
#undef X87_PILE

}  // namespace x87
