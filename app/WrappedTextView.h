// A read-only text that wraps at word boundaries, and inside a word too long
// for one line, and scrolls when taller than its widget. Unlike a text
// document it measures each character once and lays out only the lines it
// paints, so a message quoting a display text of a megabyte opens at once.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

class WrappedTextView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit WrappedTextView(const QString& text, QWidget* parent = nullptr);

    const QString& Text() const { return text_; }

    // Chooses the size that shows the text within the limits: as narrow as
    // its widest line allows, at most maxWidth wide, at most maxHeight
    // high (then it scrolls).
    QSize Fit(int maxWidth, int maxHeight);

    // The lines as currently wrapped (as drawn: a tab shows as a blank), for tests.
    qsizetype LineCount() const { return static_cast<qsizetype>(lines_.size()); }
    QString Line(qsizetype k) const;

    // For the accessible text: the line holding a character (the line
    // break ending a line belongs to it), its bounds, a character's
    // rectangle on screen, the character at a point on screen (-1 if none),
    // and scrolling a character into view.
    qsizetype LineOfCharacter(qsizetype offset) const;
    void LineBounds(qsizetype k, qsizetype& start, qsizetype& end) const;
    QRect CharacterRectangle(qsizetype offset) const;
    qsizetype CharacterAt(QPoint global) const;
    void ShowCharacter(qsizetype offset);

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line_ {
        qsizetype start;
        qsizetype end;
    };

    // Wraps the whole text at the given width; returns the widest line.
    qreal Wrap(qreal width);
    qreal Advance(qsizetype i, qsizetype& length);
    void UpdateScrolling();

    QString text_;
    QString drawn_;  // the text as drawn and wrapped
    std::vector<Line_> lines_;
    std::vector<float> advances_;  // per UTF-16 unit, measured on first use
    qreal wrapWidth_ = -1;
    QSize size_{0, 0};
};
