#include "decimal_reference.h"

// <cstdint> first: mpfr.h declares its intmax_t functions only after it.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

namespace fuzzcheck {

namespace {

class Real {
public:
    explicit Real(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~Real() { mpfr_clear(v_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

// Far more than the 64 bits compared, so the reference's own rounding
// does not count.
constexpr mpfr_prec_t kPrecision = 256;

}  // namespace

bool WithinRelative(calc::Extended value, const std::string& decimal, double relative) {
    if (!value.IsFinite()) return false;
    Real d(kPrecision), v(kPrecision), gap(kPrecision), bound(kPrecision);
    mpfr_strtofr(d.get(), decimal.c_str(), nullptr, 10, MPFR_RNDN);
    // The exact value of the fields; field 0 scales like field 1.
    const long field = value.Exponent() == 0 ? 1 : value.Exponent();
    mpfr_set_uj_2exp(v.get(), value.Significand(), field - 16383 - 63, MPFR_RNDN);
    if (value.Negative()) mpfr_neg(v.get(), v.get(), MPFR_RNDN);
    mpfr_sub(gap.get(), v.get(), d.get(), MPFR_RNDN);
    mpfr_abs(gap.get(), gap.get(), MPFR_RNDN);
    mpfr_abs(bound.get(), d.get(), MPFR_RNDN);
    mpfr_mul_d(bound.get(), bound.get(), relative, MPFR_RNDN);
    return mpfr_lessequal_p(gap.get(), bound.get()) != 0;
}

}  // namespace fuzzcheck
