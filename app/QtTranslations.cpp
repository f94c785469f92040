/*
 * Installs Qt's translation for the current locale at most once; a call before the application
 * object exists does nothing and leaves a later call free to try.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadQtTranslations() {
    static bool loaded = false;
    if (loaded || QCoreApplication::instance() == nullptr) return;
    // Set before loading, so a failed load is not tried again.
    loaded = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
