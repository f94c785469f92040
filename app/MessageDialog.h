// The box behind the application message box: an icon, the text and a single
// OK button. The text wraps and scrolls, so a box of any length fits on the
// screen it is shown on.
#pragma once

#include <QDialog>
#include <QMessageBox>

class QPushButton;
class QScreen;
class WrappedTextView;

class MessageDialog final : public QDialog {
    Q_OBJECT

public:
    // ecran: where to centre the box (the screen of the window that was
    // active), or null for the primary screen.
    MessageDialog(const QString& texte, const QString& titre, QMessageBox::Icon icone,
                  QScreen* ecran);

    QMessageBox::Icon Icone() const { return icone_; }
    const QString& Texte() const;
    QPushButton* BoutonOK() const { return ok_; }
    WrappedTextView* Vue() const { return vue_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMessageBox::Icon icone_;
    WrappedTextView* vue_;
    QPushButton* ok_;
};
