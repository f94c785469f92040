/*
 * Converts between Qt's UTF-16 and one-byte Windows-1252, a character at a time. Both functions
 * that start from Unicode join a surrogate pair into one code point first, so each turns it into a
 * single '?' and they agree on the resulting length.
 */
#include "Windows1252Text.h"

#include "windows1252.h"

QString FromWindows1252(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // Without the step through unsigned char, bytes from 0x80 up could arrive as negative numbers.
    for (const char c : bytes)
        text += QChar(static_cast<char16_t>(calc::Windows1252ToUnicode(static_cast<unsigned char>(c))));
    return text;
}

std::string ToWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        bytes += calc::UnicodeToWindows1252(point);
    }
    return bytes;
}

bool ReduceToWindows1252(QString& text, int& position) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Most texts hold nothing to change: look before copying.
    while (i < n && text[i].unicode() < 0x80) ++i;
    // Plain ASCII leaves here with text and position untouched.
    if (i == n) return false;
    QString result = text.left(i);
    result.reserve(n);
    bool change = false;
    int newPosition = position;
    for (; i < n; ++i) {
        char32_t point = text[i].unicode();
        const bool surrogatePair = text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate();
        if (surrogatePair) point = QChar::surrogateToUcs4(text[i], text[i + 1]);
        // A '?' that was already in the text must not count as a change.
        if (point != u'?' && calc::UnicodeToWindows1252(point) == '?') {
            result += u'?';
            change = true;
            if (surrogatePair) {
                // A pair shrinks to one unit, so a caret behind it moves back: with the pair at 0
                // and 1, position 2 becomes 1. The test uses position, not newPosition, because i
                // counts in the old text.
                if (i + 1 < position) --newPosition;
                ++i;
            }
        } else {
            result += text[i];
        }
    }
    if (!change) return false;
    text = std::move(result);
    position = newPosition;
    return true;
}
