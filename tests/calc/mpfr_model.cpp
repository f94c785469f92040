/*
 * Turns texts into extended values and back, and computes single operations, on MPFR numbers held
 * to 64 bits and to the x87 exponent range. Work that touches MPFR opens a WideRange, loads a
 * Real, then applies one rounded step at a time, passing MPFR's ternary result to Subnormalize
 * where a result can be tiny. Scale, fed by the table in Power, serves both conversion directions,
 * and ToExtended packs extended results into fields. Three things outlive a statement or a call:
 * MPFR's exponent range, restored on leaving, the power table, built on first use, and the
 * counters, which keep adding up across calls.
 */
#include "mpfr_model.h"

// <cstdint> first: mpfr.h declares its intmax_t functions only after it.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace model {

namespace {

constexpr mpfr_prec_t kExtendedPrecision = 64;
// The x87 extended range in MPFR's terms (x = 0.1b... * 2^e): the smallest
// subnormal 2^-16445 sits at emin - 1, the largest value is below 2^16384.
constexpr mpfr_exp_t kEminExtended = -16444;
constexpr mpfr_exp_t kEmaxExtended = 16384;

class Real {
public:
    // MPFR initialises a number to NaN, so a Real has to be set before it is read. It owns its
    // limbs, and copying is deleted because a copied mpfr_t would be cleared twice.
    explicit Real(mpfr_prec_t precision = kExtendedPrecision) { mpfr_init2(v_, precision); }
    ~Real() { mpfr_clear(v_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

// MPFR's exponent range is global state: set the extended one for the
// duration of a call and give the caller back its own.
class WideRange {
public:
    WideRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(kEminExtended);
        mpfr_set_emax(kEmaxExtended);
    }
    ~WideRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    WideRange(const WideRange&) = delete;
    WideRange& operator=(const WideRange&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// One x87 rounding: MPFR rounded to 64 bits already; this re-rounds results
// in the subnormal range at their reduced precision without double rounding.
void Subnormalize(mpfr_ptr x, int inexact) { mpfr_subnormalize(x, inexact, MPFR_RNDN); }

// The 32 units 10^0 to 10^31, the 15 powers 10^32 to 10^480, and the 9 powers 10^512 to 10^4608.
// Together they reach 31 + 480 + 4608 = 5119, just short of the limits Scale tests.
constexpr std::size_t kSize = 32 + 15 + 9;

// 10^n rounded once to the extended format, for the n the tables hold.
mpfr_srcptr Power(unsigned long n) {
    struct Table {
        mpfr_t values[kSize];
        unsigned long exponents[kSize];
        Table() {
            std::size_t i = 0;
            for (unsigned long k = 0; k < 32; ++k) exponents[i++] = k;
            for (unsigned long k = 1; k <= 15; ++k) exponents[i++] = 32 * k;
            for (unsigned long k = 1; k <= 9; ++k) exponents[i++] = 512 * k;
            WideRange range;
            for (i = 0; i < kSize; ++i) {
                mpfr_init2(values[i], kExtendedPrecision);
                mpfr_ui_pow_ui(values[i], 10, exponents[i], MPFR_RNDN);
            }
        }
    };
    // Built once, on the first call, under its own WideRange, so the entries do not depend on the
    // caller's range. The pointer handed out belongs to the table and is for reading only.
    static Table table;
    for (std::size_t i = 0; i < kSize; ++i)
        if (table.exponents[i] == n) return table.values[i];
    std::abort();
}

// x = x * 10^p as the conversions scale: 10^(p mod 32), then 10^(32k) for
// k = (p div 32) mod 16, then 10^(512k) for k = p div 512, one rounding each.
void Scale(mpfr_ptr x, long p) {
    if (p == 0) return;
    // This cut looks at p alone: x becomes +0 whatever its size or sign, so a caller that needs a
    // signed zero must put the sign back afterwards.
    if (p <= -5120) {
        mpfr_set_zero(x, 1);
        return;
    }
    if (p >= 5120) std::abort();  // no conversion asks for this
    const unsigned long n = static_cast<unsigned long>(p > 0 ? p : -p);
    // For p = 300 the factors are 12, 288 and 0, so x is multiplied by 10^12 and then by 10^288. A
    // zero in the last two places means there is no such factor; a zero in the first means 10^0,
    // an exact step.
    const unsigned long factors[3] = {n % 32, 32 * ((n / 32) % 16), 512 * (n / 512)};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && factors[i] == 0) continue;
        // Negative p divides by the positive power instead of multiplying by a rounded inverse,
        // which would give other last bits.
        const int inexact = p > 0 ? mpfr_mul(x, x, Power(factors[i]), MPFR_RNDN)
                                  : mpfr_div(x, x, Power(factors[i]), MPFR_RNDN);
        Subnormalize(x, inexact);
    }
}

// An extended value already rounded to the format (64 bits, subnormalised)
// written as its fields.
calc::Extended ToExtended(mpfr_srcptr x) {
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_nan_p(x)) return calc::Extended::FromFields(negative, 0x7FFF, 0xC000000000000000);
    if (mpfr_inf_p(x)) return calc::Extended::FromFields(negative, 0x7FFF, 0x8000000000000000);
    if (mpfr_zero_p(x)) return calc::Extended::FromFields(negative, 0, 0);
    // MPFR puts the leading bit just after the point, so its exponent is one more than that of the
    // 1.xxx form used here.
    const long e = static_cast<long>(mpfr_get_exp(x)) - 1;  // 2^e <= |x| < 2^(e+1)
    Real integer;
    mpfr_abs(integer.get(), x, MPFR_RNDN);
    mpfr_mul_2si(integer.get(), integer.get(), 63 - e, MPFR_RNDN);  // exact: 2^63 <= integer < 2^64
    std::uint64_t sig = mpfr_get_uj(integer.get(), MPFR_RNDN);
    long field = e + 16383;
    if (field < 1) {
        // A subnormal: its field scales like 1, its significand is shifted.
        sig >>= 1 - field;
        field = 0;
    }
    return calc::Extended::FromFields(negative, static_cast<std::uint16_t>(field), sig);
}

// The exact value of an extended encoding (a finite one, or an infinity).
void FromExtended(mpfr_ptr x, calc::Extended v) {
    if (v.IsInfinite()) {
        mpfr_set_inf(x, v.Negative() ? -1 : 1);
        return;
    }
    if (!v.IsFinite()) std::abort();  // the model is never given a NaN
    if (v.Significand() == 0) {
        mpfr_set_zero(x, v.Negative() ? -1 : 1);
        return;
    }
    // Field 0 has the same scale as field 1, so a significand of 1 there means 2^(1 - 16383 - 63)
    // = 2^-16445.
    const long field = v.Exponent() == 0 ? 1 : v.Exponent();
    mpfr_set_uj_2exp(x, v.Significand(), field - 16383 - 63, MPFR_RNDN);  // 64 bits: exact
    if (v.Negative()) mpfr_neg(x, x, MPFR_RNDN);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// C++ division truncates toward zero, while the exponent estimate needs the floor: -19728 / 65536
// must give -1, not 0.
long FloorDivision(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

Counters& ModelCounters() {
    static Counters counters;
    return counters;
}

calc::Extended TimesPowerOfTen(calc::Extended x, int p) {
    WideRange range;
    Real r;
    FromExtended(r.get(), x);
    Scale(r.get(), p);
    return ToExtended(r.get());
}

std::optional<calc::Extended> TexteVersNombre(std::string_view t, char decimalSeparator) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';

    std::string digitChars;
    long fractionDigits = 0;
    bool mantissa = false;
    while (i < n && IsDigit(t[i])) {
        digitChars += t[i++];
        mantissa = true;
    }
    if (i < n && t[i] == decimalSeparator) {
        ++i;
        // The separator alone counts as a mantissa, so "," reads as zero while "" and "-" fail.
        mantissa = true;
        while (i < n && IsDigit(t[i])) {
            digitChars += t[i++];
            ++fractionDigits;
        }
    }
    if (!mantissa) return std::nullopt;

    // Digits are taken while the value so far is below 500, which caps the exponent at 4999 and
    // keeps Scale within its limits. "49999" stops at 4999 and "5000" at 500; the digit left over
    // then fails the end-of-text test. Leading zeros cost nothing, and an E without digits means
    // exponent 0.
    long exponent = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
        while (i < n && IsDigit(t[i]) && exponent < 500) exponent = exponent * 10 + (t[i++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && t[i] == ' ') ++i;
    if (i != n) return std::nullopt;

    WideRange range;
    Real m;
    mpfr_set_zero(m.get(), 1);
    for (char c : digitChars) {
        // Each digit costs two roundings, one for the product and one for the sum. They are exact
        // while the integer fits 64 bits; beyond that the order of the steps shapes the last bits.
        Subnormalize(m.get(), mpfr_mul_ui(m.get(), m.get(), 10, MPFR_RNDN));
        Subnormalize(m.get(), mpfr_add_ui(m.get(), m.get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN));
        // Tested before scaling, so a digit string that overflows fails even if its fraction
        // digits would have brought the value back into range.
        if (mpfr_inf_p(m.get())) return std::nullopt;
    }
    Scale(m.get(), exponent - fractionDigits);
    if (mpfr_inf_p(m.get())) return std::nullopt;
    // The sign goes on last so that it survives a result that became +0 on the way: "-1E-4999"
    // yields -0.
    if (negative) mpfr_neg(m.get(), m.get(), MPFR_RNDN);
    return ToExtended(m.get());
}

DecimalForm ToDecimalForm(calc::Extended value) {
    DecimalForm form;
    if (value.IsZero()) return form;
    WideRange range;
    Real a;
    FromExtended(a.get(), value);
    mpfr_abs(a.get(), a.get(), MPFR_RNDN);
    const long e2 = static_cast<long>(mpfr_get_exp(a.get())) - 1;  // 2^e2 <= a < 2^(e2+1)
    // 19728 / 65536 is about log10(2), so n estimates the exponent in a = 0.ddd x 10^n and may be
    // one off. For a = 10, e2 = 3 gives n = 1; s then comes out as 10^18, is divided by ten, and n
    // becomes 2.
    long n = FloorDivision(e2 * 19728, 65536) + 1;

    Real ten17, ten18;
    mpfr_ui_pow_ui(ten17.get(), 10, 17, MPFR_RNDN);
    mpfr_ui_pow_ui(ten18.get(), 10, 18, MPFR_RNDN);
    Real s;
    // Each run starts again from a, not from the previous s, so a corrected n does not inherit the
    // first run's roundings. The limit is tested after rounding to an integer, which also catches
    // an s that rounds up to 10^18.
    auto steps3and4 = [&] {
        mpfr_set(s.get(), a.get(), MPFR_RNDN);
        Scale(s.get(), 18 - n);
        mpfr_rint(s.get(), s.get(), MPFR_RNDN);
        if (mpfr_cmp(s.get(), ten18.get()) >= 0) {
            ++ModelCounters().divisionByTen;
            Subnormalize(s.get(), mpfr_div_ui(s.get(), s.get(), 10, MPFR_RNDN));
            mpfr_rint(s.get(), s.get(), MPFR_RNDN);
            ++n;
        }
    };
    steps3and4();
    if (mpfr_cmp(s.get(), ten17.get()) < 0) {
        ++ModelCounters().estimateTooHigh;
        --n;
        steps3and4();
    }

    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z(integer, s.get(), MPFR_RNDN);
    std::vector<char> text(mpz_sizeinbase(integer, 10) + 2);
    mpz_get_str(text.data(), 10, integer);
    std::string eighteenDigits(text.data());
    mpz_clear(integer);
    if (eighteenDigits.size() == 19) {
        // s / 10 rounded up to 10^18 itself: the same digits one place on.
        ++ModelCounters().tenToThe18Exact;
        eighteenDigits.pop_back();
        ++n;
    }
    if (eighteenDigits.size() != 18) std::abort();

    std::string fifteen = eighteenDigits.substr(0, 15);
    // Only the 16th digit decides, half going up. 999999999999999.5 gives 999999999999999 followed
    // by 500; the carry runs through all the nines, so the digits become "1" and n goes from 15 to
    // 16.
    if (eighteenDigits[15] >= '5') {
        int k = 14;
        while (k >= 0 && fifteen[static_cast<std::size_t>(k)] == '9') fifteen[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            ++ModelCounters().carriedOut;
            fifteen.assign(1, '1');
            ++n;
        } else {
            ++fifteen[static_cast<std::size_t>(k)];
        }
    }
    while (!fifteen.empty() && fifteen.back() == '0') fifteen.pop_back();
    form.digitChars = fifteen;
    form.exponent = static_cast<int>(n);
    form.negative = value.Negative();
    return form;
}

std::string NombreVersTexte(calc::Extended value, char decimalSeparator) {
    const DecimalForm f = ToDecimalForm(value);
    if (f.digitChars.empty()) return "0";
    std::string text = f.negative ? "-" : "";
    const int count = static_cast<int>(f.digitChars.size());
    // The value is 0.digits x 10^exponent. "1" with exponent 15 is padded to 100000000000000, "1"
    // with -3 becomes 0, the separator and 0001, and "1" with 16 leaves as 1E15, since the E form
    // has one digit before the separator.
    if (f.exponent >= 1 && f.exponent <= 15) {
        const auto integerDigits = static_cast<std::size_t>(f.exponent);
        text += f.digitChars.substr(0, integerDigits);
        if (count < f.exponent) text.append(integerDigits - f.digitChars.size(), '0');
        if (count > f.exponent) {
            text += decimalSeparator;
            text.append(f.digitChars, integerDigits);
        }
    } else if (f.exponent >= -3 && f.exponent <= 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-f.exponent), '0');
        text += f.digitChars;
    } else {
        text += f.digitChars[0];
        if (count > 1) {
            text += decimalSeparator;
            text.append(f.digitChars, 1);
        }
        text += 'E';
        text += std::to_string(f.exponent - 1);
    }
    return text;
}

calc::Extended Operation(double a, char op, double b) {
    WideRange range;
    Real x, y, r;
    // A double's 53 bits fit in 64, so loading is exact and the operation below is the only
    // rounding.
    mpfr_set_d(x.get(), a, MPFR_RNDN);
    mpfr_set_d(y.get(), b, MPFR_RNDN);
    int inexact = 0;
    switch (op) {
        case '+': inexact = mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case '-': inexact = mpfr_sub(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case 'x': inexact = mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case '/': inexact = mpfr_div(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        default: std::abort();
    }
    Subnormalize(r.get(), inexact);
    return ToExtended(r.get());
}

std::optional<double> ToDouble(calc::Extended value) {
    WideRange range;
    Real x, d(53);
    FromExtended(x.get(), value);
    if (mpfr_zero_p(x.get())) return value.Negative() ? -0.0 : 0.0;
    Real smallestNormal(53);
    mpfr_set_ui_2exp(smallestNormal.get(), 1, -1022, MPFR_RNDN);
    if (mpfr_cmpabs(x.get(), smallestNormal.get()) < 0) {
        // Subnormal doubles are the multiples of 2^-1074: round in fixed point.
        Real y(kExtendedPrecision + 1100);
        // Scaling by 2^1074 makes the spacing of subnormal doubles equal to 1, so rounding to an
        // integer is the one rounding that counts. 2^-1075 becomes 0.5 and goes to the even
        // neighbour, zero.
        mpfr_mul_2si(y.get(), x.get(), 1074, MPFR_RNDN);
        mpfr_rint(y.get(), y.get(), MPFR_RNDN);
        mpfr_mul_2si(y.get(), y.get(), -1074, MPFR_RNDN);
        return mpfr_get_d(y.get(), MPFR_RNDN);
    }
    mpfr_set(d.get(), x.get(), MPFR_RNDN);
    // Tested after rounding to 53 bits: a value slightly above the largest double may still round
    // down to it, and only a result of 2^1024 or more is refused.
    if (mpfr_get_exp(d.get()) > 1024) return std::nullopt;
    return mpfr_get_d(d.get(), MPFR_RNDN);
}

calc::Extended Nearest(const char* decimal) {
    WideRange range;
    Real x;
    const int inexact = mpfr_strtofr(x.get(), decimal, nullptr, 10, MPFR_RNDN);
    // The ternary value of the parse has to travel through both calls; without it Subnormalize
    // could not tell which way the 64-bit rounding went and might round twice.
    Subnormalize(x.get(), mpfr_check_range(x.get(), inexact, MPFR_RNDN));
    return ToExtended(x.get());
}

}  // namespace model
