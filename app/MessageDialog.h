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
    // screen: where to centre the box (the screen of the window that was
    // active), or null for the primary screen.
    MessageDialog(const QString& text, const QString& title, QMessageBox::Icon icon,
                  QScreen* screen);

    QMessageBox::Icon Icon() const { return icon_; }
    const QString& Text() const;
    QPushButton* OkButton() const { return ok_; }
    WrappedTextView* View() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QMessageBox::Icon icon_;
    WrappedTextView* view_;
    QPushButton* ok_;
};
