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
    explicit WrappedTextView(const QString& texte, QWidget* parent = nullptr);

    const QString& Texte() const { return texte_; }

    // Chooses the size that shows the text within the limits: as narrow as
    // its widest line allows, at most largeurMax wide, at most hauteurMax
    // high (then it scrolls).
    QSize Ajuster(int largeurMax, int hauteurMax);

    // The lines as currently wrapped (as drawn: a tab shows as a blank), for tests.
    qsizetype NombreDeLignes() const { return static_cast<qsizetype>(lignes_.size()); }
    QString Ligne(qsizetype k) const;

    // For the accessible text: the line holding a character (the line
    // break ending a line belongs to it), its bounds, a character's
    // rectangle on screen, the character at a point on screen (-1 if none),
    // and scrolling a character into view.
    qsizetype LigneDuCaractere(qsizetype offset) const;
    void BornesDeLaLigne(qsizetype k, qsizetype& debut, qsizetype& fin) const;
    QRect RectangleDuCaractere(qsizetype offset) const;
    qsizetype CaractereEn(QPoint global) const;
    void MontrerCaractere(qsizetype offset);

    QSize sizeHint() const override { return taille_; }
    QSize minimumSizeHint() const override { return taille_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Ligne_ {
        qsizetype debut;
        qsizetype fin;
    };

    // Wraps the whole text at the given width; returns the widest line.
    qreal Couper(qreal largeur);
    qreal Avance(qsizetype i, qsizetype& longueur);
    void MettreAJourDefilement();

    QString texte_;
    QString trace_;  // the text as drawn and wrapped
    std::vector<Ligne_> lignes_;
    std::vector<float> avances_;  // per UTF-16 unit, measured on first use
    qreal largeurCoupe_ = -1;
    QSize taille_{0, 0};
};
