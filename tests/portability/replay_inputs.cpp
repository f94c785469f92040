// calc-replay-inputs: a fixed, reproducible stream of calc-replay operands,
// to run through the builds of two processors and compare byte for byte.
//
//   calc-replay-inputs scripts|numbers|hex COUNT [SEED]
//
// Prints COUNT operands, one per line: key scripts, display texts for
// --number, or extended values in C hexadecimal form for --text. The same
// arguments give the same lines on every machine: the generator uses only
// the raw output of std::mt19937_64, which the standard fixes bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Bits() { return engine_(); }
    // Uniform in [0, n): the remainder's bias is irrelevant here.
    std::uint64_t Below(std::uint64_t n) { return engine_() % n; }
    bool Heads() { return (engine_() & 1) != 0; }
    template <std::size_t N>
    const char* OneOf(const char* const (&choices)[N]) {
        return choices[Below(N)];
    }

private:
    std::mt19937_64 engine_;
};

std::string Digits(Draw& t, std::uint64_t n) {
    std::string s;
    for (std::uint64_t i = 0; i < n; ++i) s += static_cast<char>('0' + t.Below(10));
    return s;
}

std::string Decimal(unsigned __int128 v) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    return s;
}

// m / 2^k written out exactly in decimal, "," as separator.
std::string Dyadic(unsigned __int128 m, unsigned k) {
    for (unsigned i = 0; i < k; ++i) m *= 5;
    std::string s = Decimal(m);
    if (k == 0) return s;
    if (s.size() <= k) s.insert(0, k + 1 - s.size(), '0');
    s.insert(s.size() - k, ",");
    return s;
}

// A display text as a user could type or paste it, with "," as the
// separator ('.' also appears, as a fault under ","), sometimes malformed.
std::string Text(Draw& t) {
    switch (t.Below(8)) {
        case 0: {
            // An exact tie, or a near one, between two extended values: a
            // 65-bit odd integer over a power of two, written exactly.
            const unsigned __int128 m = (static_cast<unsigned __int128>(1) << 64) | t.Bits();
            return Dyadic(m | 1, static_cast<unsigned>(t.Below(21)));
        }
        case 1: {
            // Near the ends of the double range and the extended range.
            const char* const edges[] = {"1,7976931348623157E308", "1,797693134862315807E308",
                                         "1,79769313486231581E308", "2,2250738585072014E-308",
                                         "4,9406564584124654E-324", "2,4703282292062327E-324",
                                         "1,18973149535723176E4932", "3,6451995318824746E-4951",
                                         "1,8225997659412373E-4951", "1E4933", "1E-4952"};
            std::string s = t.OneOf(edges);
            if (t.Heads()) s.insert(s.find('E') - 1, Digits(t, t.Below(4)));
            return t.Heads() ? "-" + s : s;
        }
        case 2:
            // Long mantissas, leading zeros, beyond 19 digits.
            return std::string(t.Below(30), '0') + Digits(t, 1 + t.Below(40)) + (t.Heads() ? "," + Digits(t, t.Below(30)) : "");
        case 3: {
            // Junk among the digits, blanks, signs and characters outside ASCII.
            const char* const pieces[] = {"1", "7", "0", ",", ".", "E", "e", "-", "+", " ", "a", "é",
                                          "€", "中", "\t", "E+", "E-", "00", "9"};
            std::string s;
            for (std::uint64_t n = t.Below(9); n-- > 0;) s += t.OneOf(pieces);
            return s;
        }
        default: {
            // [sign] digits [, digits] [E [sign] digits], all parts optional.
            std::string s;
            if (t.Below(4) == 0) s += t.Heads() ? "-" : "+";
            s += Digits(t, t.Below(18));
            if (t.Heads()) s += "," + Digits(t, t.Below(18));
            if (t.Heads()) {
                s += t.Heads() ? "E" : "e";
                if (t.Heads()) s += t.Heads() ? "-" : "+";
                const char* const scales[] = {"1", "2", "3", "4"};
                s += Digits(t, static_cast<std::uint64_t>(t.OneOf(scales)[0] - '0'));
            }
            if (t.Below(16) == 0) s = " " + s + " ";
            return s.empty() ? "0" : s;
        }
    }
}

// An extended value in C hexadecimal form: every encoding a finite value or
// an infinity can take, biased towards the edges of each range.
std::string Hex(Draw& t) {
    std::uint64_t significand = t.Bits();
    int exponent;  // of the significand's integer bit
    switch (t.Below(10)) {
        case 0:  // extended denormals and the smallest normals
            exponent = -16382;
            if (t.Heads()) significand >>= t.Below(64);
            else significand |= std::uint64_t{1} << 63;
            break;
        case 1:  // the top of the extended range
            exponent = 16383 - static_cast<int>(t.Below(4));
            significand |= std::uint64_t{1} << 63;
            break;
        case 2:  // the band around DBL_MAX and the double subnormals
            exponent = t.Heads() ? 1023 + static_cast<int>(t.Below(2)) : -1022 - static_cast<int>(t.Below(54));
            significand |= std::uint64_t{1} << 63;
            if (t.Heads()) significand = (significand & ~std::uint64_t{0x7FF}) | (t.Heads() ? 0x400 : 0x3FF);
            break;
        case 3:  // doubles, exactly
            exponent = static_cast<int>(t.Below(2046)) - 1022;
            significand = (significand | std::uint64_t{1} << 63) & ~std::uint64_t{0x7FF};
            break;
        case 4: {  // small integers and short fractions: the decimal notation
            exponent = static_cast<int>(t.Below(110)) - 40;
            significand = (significand | std::uint64_t{1} << 63) & ~((std::uint64_t{1} << t.Below(64)) - 1);
            break;
        }
        default:  // anywhere
            exponent = static_cast<int>(t.Below(32766)) - 16382;
            significand |= std::uint64_t{1} << 63;
            break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s0x%016llxp%+d", t.Heads() ? "-" : "",
                  static_cast<unsigned long long>(significand), exponent - 63);
    return text;
}

// Key scripts: keys and whole-display edits mixed, long enough to reach
// repeated "=", errors and their recovery.
std::string Script(Draw& t) {
    const char* const keys[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
                                   "[,]", "[+]", "[-]", "[x]", "[/]", "[=]", "[=]", "[Clear]", "[CE]"};
    std::string s;
    for (std::uint64_t n = 1 + t.Below(30); n-- > 0;) {
        if (t.Below(6) != 0) {
            s += t.OneOf(keys);
            continue;
        }
        std::string text;
        switch (t.Below(4)) {
            case 0: text = t.Heads() ? "A..Z" : "Math. error"; break;
            case 1: text = "1E" + std::to_string(t.Below(330)); break;
            default: text = Text(t); break;
        }
        s += "{";
        for (char c : text) {
            if (c == '}' || c == '\\') s += '\\';
            s += c;
        }
        s += "}";
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: calc-replay-inputs scripts|numbers|hex COUNT [SEED]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const unsigned long long number = std::strtoull(argv[2], nullptr, 10);
    Draw t(argc == 4 ? std::strtoull(argv[3], nullptr, 0) : 20240605);
    std::string (*generate)(Draw&) = kind == "scripts" ? Script : kind == "numbers" ? Text : kind == "hex" ? Hex : nullptr;
    if (generate == nullptr) {
        std::fprintf(stderr, "calc-replay-inputs: unknown kind '%s'\n", argv[1]);
        return 2;
    }
    for (unsigned long long i = 0; i < number; ++i) std::printf("%s\n", generate(t).c_str());
    return 0;
}
