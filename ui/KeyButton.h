// A key of the calculator: a push button that the focus reaches by Tab, the
// arrow keys and a left click (not a right click), that Enter clicks as
// Space does when it has the focus, and that is drawn with the default
// button's frame while focused. Space clicks once, on its release, however
// long it is held; Enter clicks again at each of its auto-repeats.
#pragma once

#include <QPushButton>

class KeyButton final : public QPushButton {
    Q_OBJECT

public:
    KeyButton(const QString& caption, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
