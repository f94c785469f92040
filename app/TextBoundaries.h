// The pieces of a text a screen reader asks for through Qt's text interface
// (QAccessibleTextInterface): the characters, words, sentences and paragraphs
// of a text, and the piece at, before or after an offset. Shared by the
// display field's accessible interface and by that of a box's message.
// Every search looks only around the offset, so a query costs no more on a
// long text than on a short one.
#pragma once

#include <QString>
#include <algorithm>
#include <utility>

// Where a piece begins and where it ends (one past its last character).
using TextSpan = std::pair<int, int>;

// The text from start to end, both brought inside the text; a negative end
// is the text's end.
QString TextBetween(const QString& text, int start, int end);

// The span as the interface answers it: its bounds through start and end,
// its text as the result.
QString Deliver(const QString& text, TextSpan span, int* start, int* end);

// The offset a query names: -2, the interface's "at the caret", is the
// caret's offset; any other is itself.
inline int OffsetAsked(int offset, int caret) { return offset == -2 ? caret : offset; }

// The attributes of a text without any (attributes()): one run, empty,
// over the whole text whatever the offset, its end included.
inline QString NoAttributes(int characterCount, int* start, int* end) {
    *start = 0;
    *end = characterCount;
    return {};
}

// The pieces holding the character at offset (0 <= offset < size):
// a character (a surrogate pair is one); a word with the blanks after it;
// a sentence, up to the blanks after its ".", "!" or "?", or its line break;
// a paragraph, up to its line break.
TextSpan CharacterAround(const QString& text, int offset);
TextSpan WordAround(const QString& text, int offset);
TextSpan SentenceAround(const QString& text, int offset);
TextSpan ParagraphAround(const QString& text, int offset);

// The piece at, before and after an offset, `around` giving the piece that
// holds a character. An offset outside the text has no piece at it or after
// it; the text's end has the last piece before it.
template <class Around>
QString PieceAt(const QString& text, int offset, Around around, int* start, int* end) {
    const int n = static_cast<int>(text.size());
    if (offset < 0 || offset >= n) return Deliver(text, {n, n}, start, end);
    return Deliver(text, around(offset), start, end);
}

template <class Around>
QString PieceBefore(const QString& text, int offset, Around around, int* start, int* end) {
    const int n = static_cast<int>(text.size());
    const int s = offset >= 0 && offset < n ? around(offset).first : n;
    if (s <= 0 || offset < 0) return Deliver(text, {0, 0}, start, end);
    return Deliver(text, around(s - 1), start, end);
}

template <class Around>
QString PieceAfter(const QString& text, int offset, Around around, int* start, int* end) {
    const int n = static_cast<int>(text.size());
    if (offset < 0 || offset >= n) return Deliver(text, {n, n}, start, end);
    const int e = around(offset).second;
    if (e >= n) return Deliver(text, {n, n}, start, end);
    return Deliver(text, around(e), start, end);
}
