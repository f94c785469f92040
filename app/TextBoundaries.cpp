/*
 * Finds the character, word, sentence or paragraph that holds an offset, and copies spans out of a
 * text. Words, sentences and paragraphs share one search, which takes a test for "a piece begins
 * here" and walks outwards from the offset until the test holds on each side. Characters need no
 * walk, only a look at the neighbours for a surrogate pair.
 */
#include "TextBoundaries.h"

namespace {

bool IsBlank(QChar c) { return c.isSpace(); }

bool IsSentenceEnd(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

// Where a word (with the blanks after it) begins: after a blank, on a
// character that is not one.
bool WordStartsAt(const QString& t, int p) {
    // Both ends of the text count as starts, which also keeps the two reads below in range.
    if (p <= 0 || p >= t.size()) return true;
    return IsBlank(t[p - 1]) && !IsBlank(t[p]);
}

// Where a sentence begins: after a line break, or where a word begins after
// the blanks that follow a ".", "!" or "?".
bool SentenceStartsAt(const QString& t, int p) {
    if (p <= 0 || p >= t.size()) return true;
    if (t[p - 1] == u'\n') return true;
    if (!WordStartsAt(t, p)) return false;
    int i = p;
    while (i > 0 && IsBlank(t[i - 1])) --i;
    // In "Hi.  Yes" position 5 is a start: the walk back over the blanks stops at 3, just after
    // the ".".
    return i > 0 && IsSentenceEnd(t[i - 1]);
}

template <class StartsAt>
TextSpan Around(const QString& t, int offset, StartsAt startsAt) {
    const int n = static_cast<int>(t.size());
    // The end starts one past the offset, so a piece is never empty: for words, offset 1 of "ab
    // cd" gives {0, 4}.
    int start = offset;
    int end = offset + 1;
    while (start > 0 && !startsAt(t, start)) --start;
    while (end < n && !startsAt(t, end)) ++end;
    return {start, end};
}

}  // namespace

QString TextBetween(const QString& text, int start, int end) {
    const qsizetype n = text.size();
    start = static_cast<int>(std::clamp<qsizetype>(start, 0, n));
    // With the clamped start as lower bound, an end before the start gives an empty text.
    end = end < 0 ? static_cast<int>(n) : static_cast<int>(std::clamp<qsizetype>(end, start, n));
    return text.mid(start, end - start);
}

QString Deliver(const QString& text, TextSpan span, int* start, int* end) {
    *start = span.first;
    *end = span.second;
    return text.mid(span.first, span.second - span.first);
}

TextSpan CharacterAround(const QString& t, int offset) {
    const int n = static_cast<int>(t.size());
    if (t[offset].isLowSurrogate() && offset > 0 && t[offset - 1].isHighSurrogate()) return {offset - 1, offset + 1};
    if (t[offset].isHighSurrogate() && offset + 1 < n && t[offset + 1].isLowSurrogate()) return {offset, offset + 2};
    return {offset, offset + 1};
}

TextSpan WordAround(const QString& t, int offset) { return Around(t, offset, WordStartsAt); }

TextSpan SentenceAround(const QString& t, int offset) { return Around(t, offset, SentenceStartsAt); }

TextSpan ParagraphAround(const QString& t, int offset) {
    // Around tests only positions above 0, so p - 1 is a valid index.
    return Around(t, offset, [](const QString& text, int p) { return text[p - 1] == u'\n'; });
}
