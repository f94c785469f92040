/*
 * Sends synthetic key events to whichever window holds the focus at that moment, so a caller sets
 * the focus first. Paste goes through the clipboard and Press, while TypeCharacters splits its
 * text with Characters and sends each piece with the key KeyFor finds.
 */
#include "UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QWindow* KeyboardFocusWindow() {
    if (QWindow* w = QGuiApplication::focusWindow()) return w;
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active->windowHandle() : nullptr;
}

// The key a keyboard would report with that text; what is not on a key is
// entered by an input method, which reports no key at all.
Qt::Key KeyFor(const QString& character) {
    if (character.size() != 1) return Qt::Key_unknown;
    const char16_t c = character[0].unicode();
    // Letter keys have one code for both cases: 'c' gives Key_A + 2, which is Key_C. Capitals,
    // digits and signs fall to the next line, as their ASCII codes are their key codes.
    if (c >= u'a' && c <= u'z') return static_cast<Qt::Key>(Qt::Key_A + (c - u'a'));
    if (c > 0x20 && c < 0x7F) return static_cast<Qt::Key>(c);
    if (c == u' ') return Qt::Key_Space;
    return Qt::Key_unknown;
}

}  // namespace

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(KeyboardFocusWindow(), key, modifiers);
}

QStringList Characters(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate without its partner counts as one character.
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        characters.append(text.mid(i, n));
        i += n - 1;
    }
    return characters;
}

void TypeCharacters(const QString& text) {
    // The focus window is looked up again for each character, since a key may move the focus.
    for (const QString& c : Characters(text))
        QTest::sendKeyEvent(QTest::Click, KeyboardFocusWindow(), KeyFor(c), c, Qt::NoModifier);
}

void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Press(Qt::Key_V, Qt::ControlModifier);
}

void CloseMenus() {
    while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

namespace {
QtMessageHandler gPreviousHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        (message == QLatin1String("This plugin does not support raise()") ||
         message == QLatin1String("This plugin does not support grabbing the keyboard")))
        return;
    gPreviousHandler(type, context, message);
}
}  // namespace

void SilencePlatformWarnings() {
    // Installed once only: a second installation would return FilterMessages itself as the
    // previous handler, and it would then call itself without end.
    if (gPreviousHandler == nullptr)
        gPreviousHandler = qInstallMessageHandler(FilterMessages);
}
