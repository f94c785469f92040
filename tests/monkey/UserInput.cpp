#include "UserInput.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QWindow* FenetreDuClavier() {
    if (QWindow* w = QGuiApplication::focusWindow()) return w;
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active->windowHandle() : nullptr;
}

// The key a keyboard would report with that text; what is not on a key is
// entered by an input method, which reports no key at all.
Qt::Key ToucheDe(const QString& caractere) {
    if (caractere.size() != 1) return Qt::Key_unknown;
    const char16_t c = caractere[0].unicode();
    if (c >= u'a' && c <= u'z') return static_cast<Qt::Key>(Qt::Key_A + (c - u'a'));
    if (c > 0x20 && c < 0x7F) return static_cast<Qt::Key>(c);
    if (c == u' ') return Qt::Key_Space;
    return Qt::Key_unknown;
}

}  // namespace

void Appuyer(Qt::Key touche, Qt::KeyboardModifiers modificateurs) {
    QTest::keyClick(FenetreDuClavier(), touche, modificateurs);
}

QStringList Caracteres(const QString& texte) {
    QStringList caracteres;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const qsizetype n =
            texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate() ? 2 : 1;
        caracteres.append(texte.mid(i, n));
        i += n - 1;
    }
    return caracteres;
}

void TaperCaracteres(const QString& texte) {
    for (const QString& c : Caracteres(texte))
        QTest::sendKeyEvent(QTest::Click, FenetreDuClavier(), ToucheDe(c), c, Qt::NoModifier);
}

void Coller(const QString& texte) {
    QGuiApplication::clipboard()->setText(texte);
    Appuyer(Qt::Key_V, Qt::ControlModifier);
}

void FermerLesMenus() {
    while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

namespace {
QtMessageHandler gGestionnairePrecedent = nullptr;

void FiltrerLesMessages(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (type == QtWarningMsg &&
        (message == QLatin1String("This plugin does not support raise()") ||
         message == QLatin1String("This plugin does not support grabbing the keyboard")))
        return;
    gGestionnairePrecedent(type, contexte, message);
}
}  // namespace

void TaireLesAvertissementsDeLaPlateforme() {
    if (gGestionnairePrecedent == nullptr)
        gGestionnairePrecedent = qInstallMessageHandler(FiltrerLesMessages);
}
