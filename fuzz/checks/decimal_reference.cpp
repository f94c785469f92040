#include "decimal_reference.h"

// <cstdint> first: mpfr.h declares its intmax_t functions only after it.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

namespace fuzzcheck {

namespace {

class Reel {
public:
    explicit Reel(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~Reel() { mpfr_clear(v_); }
    Reel(const Reel&) = delete;
    Reel& operator=(const Reel&) = delete;
    mpfr_ptr get() { return v_; }

private:
    mpfr_t v_;
};

// Far more than the 64 bits compared, so the reference's own rounding
// does not count.
constexpr mpfr_prec_t kPrecision = 256;

}  // namespace

bool WithinRelative(calc::Extended value, const std::string& decimal, double relative) {
    if (!value.EstFini()) return false;
    Reel d(kPrecision), v(kPrecision), ecart(kPrecision), borne(kPrecision);
    mpfr_strtofr(d.get(), decimal.c_str(), nullptr, 10, MPFR_RNDN);
    // The exact value of the fields; field 0 scales like field 1.
    const long champ = value.Exposant() == 0 ? 1 : value.Exposant();
    mpfr_set_uj_2exp(v.get(), value.Significande(), champ - 16383 - 63, MPFR_RNDN);
    if (value.Negatif()) mpfr_neg(v.get(), v.get(), MPFR_RNDN);
    mpfr_sub(ecart.get(), v.get(), d.get(), MPFR_RNDN);
    mpfr_abs(ecart.get(), ecart.get(), MPFR_RNDN);
    mpfr_abs(borne.get(), d.get(), MPFR_RNDN);
    mpfr_mul_d(borne.get(), borne.get(), relative, MPFR_RNDN);
    return mpfr_lessequal_p(ecart.get(), borne.get()) != 0;
}

}  // namespace fuzzcheck
