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
constexpr int kMargeDroite = 2;

}  // namespace

WrappedTextView::WrappedTextView(const QString& texte, QWidget* parent)
    : QAbstractScrollArea(parent), texte_(texte), trace_(texte) {
    // A tab would be expanded when drawn but not when measured: it is drawn
    // as a blank, while the text itself (copied, read aloud) keeps it.
    if (trace_.contains(u'\t')) trace_.replace(u'\t', u' ');
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(texte_);
}

QString WrappedTextView::Ligne(qsizetype k) const {
    const Ligne_& l = lignes_[static_cast<std::size_t>(k)];
    return trace_.mid(l.debut, l.fin - l.debut);
}

qreal WrappedTextView::Avance(qsizetype i, qsizetype& longueur) {
    const QChar c = trace_[i];
    if (c.isHighSurrogate() && i + 1 < trace_.size() && trace_[i + 1].isLowSurrogate()) {
        longueur = 2;
        return QFontMetricsF(font()).horizontalAdvance(trace_.mid(i, 2));
    }
    longueur = 1;
    float& a = avances_[c.unicode()];
    if (a < 0) a = static_cast<float>(QFontMetricsF(font()).horizontalAdvance(c));
    return a;
}

qreal WrappedTextView::Couper(qreal largeur) {
    if (avances_.empty()) avances_.assign(0x10000, -1.0f);
    lignes_.clear();
    qreal plusLarge = 0;
    const qsizetype n = trace_.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype debut = i;
        qsizetype apresEspace = -1;  // where the line may end at a word boundary
        qreal x = 0;
        qreal xApresEspace = 0;
        while (i < n && trace_[i] != u'\n') {
            qsizetype longueur = 1;
            const qreal a = Avance(i, longueur);
            if (x + a > largeur && i > debut) break;
            x += a;
            i += longueur;
            if (trace_[i - 1] == u' ') {
                apresEspace = i;
                xApresEspace = x;
            }
        }
        if (i < n && trace_[i] != u'\n' && apresEspace > debut) {
            i = apresEspace;
            x = xApresEspace;
        }
        lignes_.push_back({debut, i});
        plusLarge = std::max(plusLarge, x);
        if (i >= n) break;
        if (trace_[i] == u'\n') ++i;
    }
    largeurCoupe_ = largeur;
    return plusLarge;
}

QSize WrappedTextView::Ajuster(int largeurMax, int hauteurMax) {
    const int interligne = QFontMetrics(font()).lineSpacing();
    const int naturelle =
        static_cast<int>(std::ceil(Couper(std::numeric_limits<qreal>::infinity()))) + kMargeDroite;
    int largeur = std::min(naturelle, largeurMax);
    Couper(largeur - kMargeDroite);
    int hauteur = static_cast<int>(lignes_.size()) * interligne;
    if (hauteur > hauteurMax) {
        // Too tall: as wide as allowed, and the scroll bar takes its share.
        largeur = largeurMax;
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        Couper(largeur - barre - kMargeDroite);
        hauteur = hauteurMax;
    }
    taille_ = QSize(largeur, hauteur);
    updateGeometry();
    return taille_;
}

void WrappedTextView::MettreAJourDefilement() {
    const int interligne = QFontMetrics(font()).lineSpacing();
    const qint64 total = static_cast<qint64>(lignes_.size()) * interligne;
    const int visible = viewport()->height();
    QScrollBar* barre = verticalScrollBar();
    barre->setRange(0, static_cast<int>(std::clamp<qint64>(total - visible, 0,
                                                           std::numeric_limits<int>::max())));
    barre->setPageStep(visible);
    barre->setSingleStep(interligne);
}

void WrappedTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const qreal largeur = viewport()->width() - kMargeDroite;
    if (largeur != largeurCoupe_) Couper(largeur);
    MettreAJourDefilement();
}

void WrappedTextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        avances_.clear();
        Couper(viewport()->width() - kMargeDroite);
        MettreAJourDefilement();
    }
    QAbstractScrollArea::changeEvent(event);
}

void WrappedTextView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    const int interligne = fm.lineSpacing();
    const int haut = verticalScrollBar()->value();
    const auto premiere = static_cast<std::size_t>(haut / interligne);
    int y = static_cast<int>(premiere) * interligne - haut;
    for (std::size_t k = premiere; k < lignes_.size() && y < viewport()->height(); ++k) {
        const Ligne_& l = lignes_[k];
        p.drawText(QPointF(0, y + fm.ascent()), trace_.mid(l.debut, l.fin - l.debut));
        y += interligne;
    }
}
