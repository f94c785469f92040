/*
 * Draws a text wrapped to the viewport's width, with a vertical scroll bar. Wrap cuts drawn_ into
 * lines_, a table of offsets that painting, scrolling and the lookups by character or by point
 * read; Fit, a change of width and a change of font rebuild it. Lines are equally high, so a
 * line's top is its index times the line spacing, less the scroll bar's value.
 */
#include "WrappedTextView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room left free right of the text, so a line drawn a hair wider than
// measured (hinting) is never clipped.
constexpr int kRightMargin = 2;

}  // namespace

WrappedTextView::WrappedTextView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(parent), text_(text), drawn_(text) {
    // A tab would be expanded when drawn but not when measured: it is drawn
    // as a blank, while the text itself (copied, read aloud) keeps it.
    if (drawn_.contains(u'\t')) drawn_.replace(u'\t', u' ');
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::TabFocus);
}

// The line as drawn, without its line break. k is not checked: it must be an index into lines_, so
// the text must have been wrapped before.
QString WrappedTextView::Line(qsizetype k) const {
    const Line_& l = lines_[static_cast<std::size_t>(k)];
    return drawn_.mid(l.start, l.end - l.start);
}

// Measures the character at i and sets length to its UTF-16 units, 2 for a surrogate pair. Single
// units are measured once and then read from advances_, where a negative value means not measured
// yet; pairs are measured each time. Wrap must have filled the table first.
qreal WrappedTextView::Advance(qsizetype i, qsizetype& length) {
    const QChar c = drawn_[i];
    if (c.isHighSurrogate() && i + 1 < drawn_.size() && drawn_[i + 1].isLowSurrogate()) {
        length = 2;
        return QFontMetricsF(font()).horizontalAdvance(drawn_.mid(i, 2));
    }
    length = 1;
    float& a = advances_[c.unicode()];
    if (a < 0) a = static_cast<float>(QFontMetricsF(font()).horizontalAdvance(c));
    return a;
}

qreal WrappedTextView::Wrap(qreal width) {
    // One entry for each UTF-16 unit, kept from one wrap to the next while the font stays the
    // same.
    if (advances_.empty()) advances_.assign(0x10000, -1.0f);
    lines_.clear();
    qreal widest = 0;
    const qsizetype n = drawn_.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        qsizetype afterSpace = -1;  // where the line may end at a word boundary
        qreal x = 0;
        qreal xAfterSpace = 0;
        while (i < n && drawn_[i] != u'\n') {
            qsizetype length = 1;
            const qreal a = Advance(i, length);
            // The first character of a line is taken even if it is wider than the line; otherwise
            // i would never advance and the loop would not end.
            if (x + a > width && i > start) break;
            x += a;
            i += length;
            if (drawn_[i - 1] == u' ') {
                afterSpace = i;
                xAfterSpace = x;
            }
        }
        // Only a line stopped by the width goes back to its last blank. With every advance 1 and
        // width 4, "ab cde" stops at 4, goes back to 3 and gives {0, 3} and {3, 6}. A word without
        // a blank before it is cut where it stops.
        if (i < n && drawn_[i] != u'\n' && afterSpace > start) {
            i = afterSpace;
            x = xAfterSpace;
        }
        lines_.push_back({start, i});
        widest = std::max(widest, x);
        // Tested before the line break is skipped, so "a" with a line break after it gives a
        // second, empty line, and an empty text gives one line.
        if (i >= n) break;
        if (drawn_[i] == u'\n') ++i;
    }
    wrapWidth_ = width;
    return widest;
}

QSize WrappedTextView::Fit(int maxWidth, int maxHeight) {
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    // At infinite width lines end only at line breaks, so this is the width of the longest one,
    // rounded up so that it still fits when wrapped again.
    const int natural =
        static_cast<int>(std::ceil(Wrap(std::numeric_limits<qreal>::infinity()))) + kRightMargin;
    int width = std::min(natural, maxWidth);
    Wrap(width - kRightMargin);
    int height = static_cast<int>(lines_.size()) * lineHeight;
    if (height > maxHeight) {
        // Too tall: as wide as allowed, and the scroll bar takes its share.
        width = maxWidth;
        // Kept on, since the lines are wrapped next for the width the bar leaves.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        Wrap(width - scrollBar - kRightMargin);
        height = maxHeight;
    }
    size_ = QSize(width, height);
    updateGeometry();
    return size_;
}

void WrappedTextView::UpdateScrolling() {
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    // Multiplied in 64 bits, then clamped, so a very long text cannot overflow the bar's int
    // range. 30 lines of 16 in a viewport of 200 scroll from 0 to 280.
    const qint64 total = static_cast<qint64>(lines_.size()) * lineHeight;
    const int visible = viewport()->height();
    QScrollBar* scrollBar = verticalScrollBar();
    scrollBar->setRange(0, static_cast<int>(std::clamp<qint64>(total - visible, 0,
                                                           std::numeric_limits<int>::max())));
    scrollBar->setPageStep(visible);
    scrollBar->setSingleStep(lineHeight);
}

void WrappedTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const qreal width = viewport()->width() - kRightMargin;
    // A change of height alone keeps the lines, but the scroll range still has to follow.
    if (width != wrapWidth_) Wrap(width);
    UpdateScrolling();
}

void WrappedTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The stored advances belong to the old font and must go before Wrap measures again.
        advances_.clear();
        Wrap(viewport()->width() - kRightMargin);
        UpdateScrolling();
    }
    QAbstractScrollArea::changeEvent(event);
}

void WrappedTextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    const int lineHeight = fm.lineSpacing();
    const int high = verticalScrollBar()->value();
    const auto first = static_cast<std::size_t>(high / lineHeight);
    int y = static_cast<int>(first) * lineHeight - high;
    for (std::size_t k = first; k < lines_.size() && y < viewport()->height(); ++k) {
        const Line_& l = lines_[k];
        p.drawText(QPointF(0, y + fm.ascent()), drawn_.mid(l.start, l.end - l.start));
        y += lineHeight;
    }
}

qsizetype WrappedTextView::LineOfCharacter(qsizetype offset) const {
    // The first line starting after the offset, less one.
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                        [](qsizetype o, const Line_& l) { return o < l.start; });
    return std::max<qsizetype>(0, static_cast<qsizetype>(after - lines_.begin()) - 1);
}

// Unlike Line, the end here is the next line's start, so the line break is included and
// consecutive lines leave no gap between them. k is clamped to the existing lines.
void WrappedTextView::LineBounds(qsizetype k, qsizetype& start, qsizetype& end) const {
    if (lines_.empty()) {  // not laid out yet: one line
        start = 0;
        end = drawn_.size();
        return;
    }
    const auto i = static_cast<std::size_t>(std::clamp<qsizetype>(k, 0, LineCount() - 1));
    start = lines_[i].start;
    end = i + 1 < lines_.size() ? lines_[i + 1].start : drawn_.size();
}

// In screen coordinates, and possibly outside the viewport when the line is scrolled away. A line
// break gets a rectangle of width 0 at the end of its line; an offset outside the text gets an
// empty one.
QRect WrappedTextView::CharacterRectangle(qsizetype offset) const {
    if (lines_.empty() || offset < 0 || offset >= drawn_.size()) return {};
    const qsizetype k = LineOfCharacter(offset);
    const Line_& l = lines_[static_cast<std::size_t>(k)];
    const QFontMetricsF fm(font());
    const qreal x = fm.horizontalAdvance(drawn_.mid(l.start, std::min(offset, l.end) - l.start));
    const qreal width = offset < l.end ? fm.horizontalAdvance(drawn_[offset]) : 0;
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int y = static_cast<int>(k) * lineHeight - verticalScrollBar()->value();
    const QRect r(static_cast<int>(x), y, static_cast<int>(std::ceil(width)), lineHeight);
    return QRect(viewport()->mapToGlobal(r.topLeft()), r.size());
}

// The reverse lookup, from a screen point: -1 outside the viewport, below the last line or right
// of a line's end.
qsizetype WrappedTextView::CharacterAt(QPoint global) const {
    const QPoint p = viewport()->mapFromGlobal(global);
    if (lines_.empty() || !viewport()->rect().contains(p)) return -1;
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const qint64 k = (static_cast<qint64>(p.y()) + verticalScrollBar()->value()) / lineHeight;
    if (k < 0 || k >= static_cast<qint64>(lines_.size())) return -1;
    const Line_& l = lines_[static_cast<std::size_t>(k)];
    const QFontMetricsF fm(font());
    qreal x = 0;
    for (qsizetype i = l.start; i < l.end; ++i) {
        x += fm.horizontalAdvance(drawn_[i]);
        // The first character whose right edge lies beyond the point holds it.
        if (p.x() < x) return i;
    }
    return -1;
}

// Scrolls only if the character's line is not wholly visible, and then puts it at the top, or as
// near as the end of the range allows.
void WrappedTextView::ShowCharacter(qsizetype offset) {
    if (lines_.empty()) return;
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const qint64 high = static_cast<qint64>(LineOfCharacter(offset)) * lineHeight;
    QScrollBar* scrollBar = verticalScrollBar();
    if (high < scrollBar->value() || high + lineHeight > scrollBar->value() + viewport()->height())
        scrollBar->setValue(static_cast<int>(std::min<qint64>(high, scrollBar->maximum())));
}
