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

qsizetype WrappedTextView::LigneDuCaractere(qsizetype offset) const {
    // The first line starting after the offset, less one.
    const auto apres = std::upper_bound(lignes_.begin(), lignes_.end(), offset,
                                        [](qsizetype o, const Ligne_& l) { return o < l.debut; });
    return std::max<qsizetype>(0, static_cast<qsizetype>(apres - lignes_.begin()) - 1);
}

void WrappedTextView::BornesDeLaLigne(qsizetype k, qsizetype& debut, qsizetype& fin) const {
    if (lignes_.empty()) {  // not laid out yet: one line
        debut = 0;
        fin = trace_.size();
        return;
    }
    const auto i = static_cast<std::size_t>(std::clamp<qsizetype>(k, 0, NombreDeLignes() - 1));
    debut = lignes_[i].debut;
    fin = i + 1 < lignes_.size() ? lignes_[i + 1].debut : trace_.size();
}

QRect WrappedTextView::RectangleDuCaractere(qsizetype offset) const {
    if (lignes_.empty() || offset < 0 || offset >= trace_.size()) return {};
    const qsizetype k = LigneDuCaractere(offset);
    const Ligne_& l = lignes_[static_cast<std::size_t>(k)];
    const QFontMetricsF fm(font());
    const qreal x = fm.horizontalAdvance(trace_.mid(l.debut, std::min(offset, l.fin) - l.debut));
    const qreal largeur = offset < l.fin ? fm.horizontalAdvance(trace_[offset]) : 0;
    const int interligne = QFontMetrics(font()).lineSpacing();
    const int y = static_cast<int>(k) * interligne - verticalScrollBar()->value();
    const QRect r(static_cast<int>(x), y, static_cast<int>(std::ceil(largeur)), interligne);
    return QRect(viewport()->mapToGlobal(r.topLeft()), r.size());
}

qsizetype WrappedTextView::CaractereEn(QPoint global) const {
    const QPoint p = viewport()->mapFromGlobal(global);
    if (lignes_.empty() || !viewport()->rect().contains(p)) return -1;
    const int interligne = QFontMetrics(font()).lineSpacing();
    const qint64 k = (static_cast<qint64>(p.y()) + verticalScrollBar()->value()) / interligne;
    if (k < 0 || k >= static_cast<qint64>(lignes_.size())) return -1;
    const Ligne_& l = lignes_[static_cast<std::size_t>(k)];
    const QFontMetricsF fm(font());
    qreal x = 0;
    for (qsizetype i = l.debut; i < l.fin; ++i) {
        x += fm.horizontalAdvance(trace_[i]);
        if (p.x() < x) return i;
    }
    return -1;
}

void WrappedTextView::MontrerCaractere(qsizetype offset) {
    if (lignes_.empty()) return;
    const int interligne = QFontMetrics(font()).lineSpacing();
    const qint64 haut = static_cast<qint64>(LigneDuCaractere(offset)) * interligne;
    QScrollBar* barre = verticalScrollBar();
    if (haut < barre->value() || haut + interligne > barre->value() + viewport()->height())
        barre->setValue(static_cast<int>(std::min<qint64>(haut, barre->maximum())));
}
