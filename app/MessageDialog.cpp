#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "BoxIcon.h"
#include "Platform.h"
#include "WrappedTextView.h"

MessageDialog::MessageDialog(const QString& text, const QString& title, QMessageBox::Icon icon,
                             QScreen* screen)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      icon_(icon) {
    setWindowTitle(title);
    // Closing a box never ends the program, even if its window were the last one.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int textColumn = 0;
    if (icon != QMessageBox::NoIcon) {
        auto* image = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        image->setPixmap(BoxIcon(icon, side, this));
        grid->addWidget(image, 0, 0, Qt::AlignTop);
        textColumn = 1;
    }
    view_ = new WrappedTextView(text, this);
    grid->addWidget(view_, 0, textColumn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // "Where am I" on the button tells the message too.
    ok_->setAccessibleDescription(text);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 1, 0, 1, textColumn + 1);

    // What the box needs besides its text, so the text gets the rest of the screen.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect zone = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize decoration = grid->totalSizeHint();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 16;
    const int maxWidth = std::max(120, zone.width() * 3 / 5 - decoration.width());
    const int maxHeight = std::max(40, zone.height() - decoration.height() - titleBar);
    view_->Fit(maxWidth, maxHeight);

    adjustSize();
    const QPoint corner = zone.center() - QPoint(width() / 2, (height() + titleBar) / 2);
    move(std::max(corner.x(), zone.left()), std::max(corner.y(), zone.top()));
    ok_->setFocus();
}

// The box exists now and is not shown yet: an empty title (the application
// title of an executable named ".hidden") is shown empty, not as the
// application's name, which Qt puts in its place.
void MessageDialog::showEvent(QShowEvent* event) {
    if (windowTitle().isEmpty()) ShowEmptyCaption(*this);
    QDialog::showEvent(event);
    // OK has the focus as the box shows, where a screen reader starts: the
    // focus given it at construction does not always last until then (in a
    // browser, the box came up with the message focused).
    ok_->setFocus();
}

const QString& MessageDialog::Text() const { return view_->Text(); }

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    // As with the system's boxes, Ctrl+C copies the message.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(Text());
        return;
    }
    // Other keys keep QDialog's handling, such as Escape closing the box.
    QDialog::keyPressEvent(event);
}
