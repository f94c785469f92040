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

class Tirage {
public:
    explicit Tirage(std::uint64_t graine) : moteur_(graine) {}

    std::uint64_t Bits() { return moteur_(); }
    // Uniform in [0, n): the remainder's bias is irrelevant here.
    std::uint64_t Sous(std::uint64_t n) { return moteur_() % n; }
    bool Pile() { return (moteur_() & 1) != 0; }
    template <std::size_t N>
    const char* Parmi(const char* const (&choix)[N]) {
        return choix[Sous(N)];
    }

private:
    std::mt19937_64 moteur_;
};

std::string Chiffres(Tirage& t, std::uint64_t n) {
    std::string s;
    for (std::uint64_t i = 0; i < n; ++i) s += static_cast<char>('0' + t.Sous(10));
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
std::string Dyadique(unsigned __int128 m, unsigned k) {
    for (unsigned i = 0; i < k; ++i) m *= 5;
    std::string s = Decimal(m);
    if (k == 0) return s;
    if (s.size() <= k) s.insert(0, k + 1 - s.size(), '0');
    s.insert(s.size() - k, ",");
    return s;
}

// A display text as a user could type or paste it, with "," as the
// separator ('.' also appears, as a fault under ","), sometimes malformed.
std::string Texte(Tirage& t) {
    switch (t.Sous(8)) {
        case 0: {
            // An exact tie, or a near one, between two extended values: a
            // 65-bit odd integer over a power of two, written exactly.
            const unsigned __int128 m = (static_cast<unsigned __int128>(1) << 64) | t.Bits();
            return Dyadique(m | 1, static_cast<unsigned>(t.Sous(21)));
        }
        case 1: {
            // Near the ends of the double range and the extended range.
            const char* const bords[] = {"1,7976931348623157E308", "1,797693134862315807E308",
                                         "1,79769313486231581E308", "2,2250738585072014E-308",
                                         "4,9406564584124654E-324", "2,4703282292062327E-324",
                                         "1,18973149535723176E4932", "3,6451995318824746E-4951",
                                         "1,8225997659412373E-4951", "1E4933", "1E-4952"};
            std::string s = t.Parmi(bords);
            if (t.Pile()) s.insert(s.find('E') - 1, Chiffres(t, t.Sous(4)));
            return t.Pile() ? "-" + s : s;
        }
        case 2:
            // Long mantissas, leading zeros, beyond 19 digits.
            return std::string(t.Sous(30), '0') + Chiffres(t, 1 + t.Sous(40)) + (t.Pile() ? "," + Chiffres(t, t.Sous(30)) : "");
        case 3: {
            // Junk among the digits, blanks, signs and characters outside ASCII.
            const char* const pieces[] = {"1", "7", "0", ",", ".", "E", "e", "-", "+", " ", "a", "é",
                                          "€", "中", "\t", "E+", "E-", "00", "9"};
            std::string s;
            for (std::uint64_t n = t.Sous(9); n-- > 0;) s += t.Parmi(pieces);
            return s;
        }
        default: {
            // [sign] digits [, digits] [E [sign] digits], all parts optional.
            std::string s;
            if (t.Sous(4) == 0) s += t.Pile() ? "-" : "+";
            s += Chiffres(t, t.Sous(18));
            if (t.Pile()) s += "," + Chiffres(t, t.Sous(18));
            if (t.Pile()) {
                s += t.Pile() ? "E" : "e";
                if (t.Pile()) s += t.Pile() ? "-" : "+";
                const char* const echelles[] = {"1", "2", "3", "4"};
                s += Chiffres(t, static_cast<std::uint64_t>(t.Parmi(echelles)[0] - '0'));
            }
            if (t.Sous(16) == 0) s = " " + s + " ";
            return s.empty() ? "0" : s;
        }
    }
}

// An extended value in C hexadecimal form: every encoding a finite value or
// an infinity can take, biased towards the edges of each range.
std::string Hexa(Tirage& t) {
    std::uint64_t significande = t.Bits();
    int exposant;  // of the significand's integer bit
    switch (t.Sous(10)) {
        case 0:  // extended denormals and the smallest normals
            exposant = -16382;
            if (t.Pile()) significande >>= t.Sous(64);
            else significande |= std::uint64_t{1} << 63;
            break;
        case 1:  // the top of the extended range
            exposant = 16383 - static_cast<int>(t.Sous(4));
            significande |= std::uint64_t{1} << 63;
            break;
        case 2:  // the band around DBL_MAX and the double subnormals
            exposant = t.Pile() ? 1023 + static_cast<int>(t.Sous(2)) : -1022 - static_cast<int>(t.Sous(54));
            significande |= std::uint64_t{1} << 63;
            if (t.Pile()) significande = (significande & ~std::uint64_t{0x7FF}) | (t.Pile() ? 0x400 : 0x3FF);
            break;
        case 3:  // doubles, exactly
            exposant = static_cast<int>(t.Sous(2046)) - 1022;
            significande = (significande | std::uint64_t{1} << 63) & ~std::uint64_t{0x7FF};
            break;
        case 4: {  // small integers and short fractions: the decimal notation
            exposant = static_cast<int>(t.Sous(110)) - 40;
            significande = (significande | std::uint64_t{1} << 63) & ~((std::uint64_t{1} << t.Sous(64)) - 1);
            break;
        }
        default:  // anywhere
            exposant = static_cast<int>(t.Sous(32766)) - 16382;
            significande |= std::uint64_t{1} << 63;
            break;
    }
    char texte[64];
    std::snprintf(texte, sizeof texte, "%s0x%016llxp%+d", t.Pile() ? "-" : "",
                  static_cast<unsigned long long>(significande), exposant - 63);
    return texte;
}

// Key scripts: keys and whole-display edits mixed, long enough to reach
// repeated "=", errors and their recovery.
std::string Script(Tirage& t) {
    const char* const touches[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
                                   "[,]", "[+]", "[-]", "[x]", "[/]", "[=]", "[=]", "[Clear]", "[CE]"};
    std::string s;
    for (std::uint64_t n = 1 + t.Sous(30); n-- > 0;) {
        if (t.Sous(6) != 0) {
            s += t.Parmi(touches);
            continue;
        }
        std::string texte;
        switch (t.Sous(4)) {
            case 0: texte = t.Pile() ? "A..Z" : "Math. error"; break;
            case 1: texte = "1E" + std::to_string(t.Sous(330)); break;
            default: texte = Texte(t); break;
        }
        s += "{";
        for (char c : texte) {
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
    const std::string genre = argv[1];
    const unsigned long long nombre = std::strtoull(argv[2], nullptr, 10);
    Tirage t(argc == 4 ? std::strtoull(argv[3], nullptr, 0) : 20240605);
    std::string (*produire)(Tirage&) = genre == "scripts" ? Script : genre == "numbers" ? Texte : genre == "hex" ? Hexa : nullptr;
    if (produire == nullptr) {
        std::fprintf(stderr, "calc-replay-inputs: unknown kind '%s'\n", argv[1]);
        return 2;
    }
    for (unsigned long long i = 0; i < nombre; ++i) std::printf("%s\n", produire(t).c_str());
    return 0;
}
