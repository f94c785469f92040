#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the calculator's documented examples in each target's input
encoding (see checks/fuzz_checks.h and checks/engine_check.cpp). The files
are committed; run this again only after changing the examples or an
encoding.
"""
import hashlib
import os
import shutil
import struct
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def write_corpus(name, inputs):
    folder = os.path.join(HERE, "corpus", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for data in inputs:
        digest = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, digest), "wb") as f:
            f.write(data)


# --- TexteVersNombre: mode byte (bit 0: "." instead of ","; bits 4-7: the
# caller's control word), then the text.
TEXTS = [
    "", "   ", "0", ",", "-,", "-0", "1,", ",5", "12,3,4", " 7", "7 ", "  7  ", "\t7",
    "-3", "+3", "- 3", "--3", "+-3", "-", "+", "00012", "1E3", "1e-3", "1E", "1E+",
    "1E-", "E3", ",E3", "1 E3", "1E 3", "1E3,5", "1 000", "1.5", "1E0500", "1,1E4932",
    "1,2E4932", "1E4999", "0E4999", "1E5000", "1E0000004999", "1E-4999", "9" * 5000,
    "123456789012345678", "8,44116263", "12345678901234,56", "0,000099999999999999999",
    "9,98E-206", "Math. error", "Text error", "A..Z", "a..z", "1,7976931348623157E308",
    "4,94065645841247E-324",
]


def text_seeds():
    out = []
    for i, text in enumerate(TEXTS):
        raw = text.encode("cp1252")
        control = (i % 16) << 4
        out.append(bytes([control]) + raw)
        out.append(bytes([control | 1]) + raw.replace(b",", b"."))
    return out


# --- NombreVersTexte: 10 bytes of an extended value (significand, then sign
# and biased exponent), then a byte whose bit 0 picks "." instead of ",".
def extended(q):
    """The extended value nearest to the rational q (ties to even)."""
    if q == 0:
        return 0, 0, 0
    sign = 1 if q < 0 else 0
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    scaled = q / Fraction(2) ** (e - 63)
    sig = scaled.numerator // scaled.denominator
    rest = scaled - sig
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and sig & 1):
        sig += 1
    if sig == 1 << 64:
        sig, e = 1 << 63, e + 1
    return sign, e + 16383, sig


def pack(sign, biased, sig, separator_dot=False):
    return struct.pack("<QH", sig, (sign << 15) | biased) + bytes([1 if separator_dot else 0])


def d(x):
    return Fraction(x)


NUMBERS = [
    d(0.1) + d(0.2), d(0.1) * 3, 1 - d(0.9), d(0.2) - d(0.3), Fraction(1, 3), Fraction(2, 3),
    Fraction(10, 3), d(1 / 3) * 3, Fraction(1, 81), Fraction(-5, 2), Fraction(100, 8),
    Fraction(10) ** 14, Fraction(999999999999999), Fraction(10) ** 15,
    Fraction(1999999999999999, 2), Fraction(1234567890123456, 100), Fraction(1234567890123456),
    Fraction(123456789012345680), Fraction(1, 10000), Fraction(1, 100000),
    Fraction(99999999999999999, 10 ** 21), Fraction(1, 1024), Fraction(1, 3000),
    Fraction(1, 30000), Fraction(15 * 10 ** 19), Fraction(-15, 10 ** 8), d(1e300) * d(1e300),
    d(1e-300) * d(1e-300), d(1.7e308) * 10, Fraction(1, 2 ** 1074), Fraction(998, 10 ** 208),
]


def number_seeds():
    out = []
    for i, q in enumerate(NUMBERS):
        out.append(pack(*extended(q), separator_dot=bool(i & 1)))
    out.append(pack(0, 0, 0))                      # zero
    out.append(pack(1, 0, 0))                      # negative zero
    out.append(pack(0, 0x7FFE, (1 << 64) - 1))     # largest finite
    out.append(pack(0, 1, 1 << 63))                # smallest normal
    out.append(pack(0, 0, 1))                      # smallest subnormal
    out.append(pack(1, 0, (1 << 63) | 12345))      # a pseudo-denormal
    out.append(pack(0, 16383 + 20, 0x1234))        # an unnormal
    out.append(pack(0, 0x7FFF, 1 << 63))           # an infinity
    return out


# --- The engine: byte 0 bit 0 picks "." as the starting separator; then one
# step per byte (see checks/engine_check.cpp). The keys' steps are its table
# kKeyOfStep, by caption: the two must stay the same.
KEYS = {str(k): k for k in range(10)}
KEYS.update({",": 10, "+": 11, "-": 12, "x": 13, "/": 14, "=": 15, "Clear": 16, "CE": 17})


def script(tokens, separator_dot=False):
    out = bytearray([1 if separator_dot else 0])
    for token in tokens:
        if token.startswith("{"):
            raw = token[1:-1].encode("cp1252")
            out += bytes([18, len(raw)]) + raw
        elif token == "SEP":
            out.append(22)
        else:
            out.append(KEYS[token])
    return bytes(out)


def keys(text):
    """ "[1][2][+]" -> ["1", "2", "+"] """
    return [t for t in text.replace("[", " ").replace("]", " ").split()]


SCRIPTS = [
    "[1][2][+][3][4][=][=][7][=]", "[2][+][3][=][7][=]", "[2][+][3][=][7][+][1][=]",
    "[5][/][0][=][=][3][CE][3][=]", "[8][/][0][0][=]", "[0][/][0][0][=]", "[0][/][=]",
    "[7][/][0][CE][=]", "[0][/][5][=][=]", "[=][5]", "[+]", "[5][+][+]", "[9][x][Clear][4][=]",
    "[9][x][CE][4][=]", "[1][,][5][+][2][=]", "[1][,][,]", "[2][+][3][x]",
]


def engine_seeds():
    out = [script(keys(s)) for s in SCRIPTS]
    out.append(script(["{1E300}", "x", "{1E30}", "0", "="]))
    out.append(script(["{1E300}", "x", "{1E300}", "="]))
    out.append(script(["{1E-300}", "x", "{1E-300}", "="]))
    out.append(script(["{A..}", "{A..Z}", "5", "CE", "{a..z}", "+"]))
    out.append(script(["9"] * 310))
    out.append(script(["{0,5}", "SEP", "+", "SEP", "+"]))
    out.append(script(["2", ",", "5", "+", "1", "="], separator_dot=True))
    out.append(script(["{" + "1" * 200 + "}", "=", "1"]))
    return out


# --- The extended type against the x87: an operation byte (0-3: + - x /,
# 4: rounding to an integer, 5: narrowing to a double, 6: comparison,
# 7: negation, 8: from a double, 9: from an integer, 10-11: hexadecimal text
# written and read back), then two extended values as the x87 stores them.
def operand(sign, biased, sig):
    return struct.pack("<QH", sig, (sign << 15) | biased)


EXTENDED_PAIRS = [
    (extended(Fraction(1)), extended(Fraction(3))),
    ((0, 0, 0), (1, 0, 0)),                                   # +0 and -0
    ((0, 0x7FFE, (1 << 64) - 1), extended(Fraction(2))),       # overflow
    ((0, 1, 1 << 63), extended(Fraction(1, 2))),               # below the normals
    ((0, 0, 12345), (1, 0, (1 << 63) | 777)),                  # denormal, pseudo-denormal
    ((0, 16383 + 1023, (1 << 64) - 1024), extended(Fraction(1))),  # just above DBL_MAX
    ((0, 16383, (1 << 63) | 1), (0, 16383, (1 << 63) | 1)),   # (1 + 2^-63)^2: a tie
    ((0, 16383, (1 << 64) - 1), (0, 16383 - 64, 1 << 63)),    # a sum that ties and carries
    ((0, 0x7FFF, 1 << 63), (1, 0x7FFF, 3 << 62)),              # infinity, a NaN
    ((0, 16383 + 20, 0x1234), extended(Fraction(1))),          # an unnormal
    (extended(Fraction(5, 2)), (0, 0, 0)),                     # 2.5, and dividing by zero
]


def extended_seeds():
    out = []
    for op in range(12):
        for a, b in EXTENDED_PAIRS:
            out.append(bytes([op]) + operand(*a) + operand(*b))
    return out


if __name__ == "__main__":
    write_corpus("text_to_number", text_seeds())
    write_corpus("number_to_text", number_seeds())
    write_corpus("engine", engine_seeds())
    write_corpus("extended", extended_seeds())
